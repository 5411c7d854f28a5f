// Helpers shared by the document model and the parser (not part of the public interface).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace esocial::engine {

class TBcXMLDOMDocument;

// Character classes of XML 1.0 (second edition), Appendix B, and the Char production.
bool IsXMLLetter(char16_t c);
bool IsXMLDigit(char16_t c);
bool IsXMLCombiningChar(char16_t c);
bool IsXMLExtender(char16_t c);

// The classes of the ASCII characters, looked up instead of tested (names are read a run at a
// time, and nearly all of their characters are ASCII).
inline constexpr unsigned char kNameStart = 1, kNameChar = 2, kSpace = 4;
inline constexpr std::array<unsigned char, 128> kASCIIClass = [] {
  std::array<unsigned char, 128> t{};
  for (int c = 0; c < 128; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool start = letter || c == '_' || c == ':';
    const bool name = start || (c >= '0' && c <= '9') || c == '.' || c == '-';
    const bool space = c == 0x20 || c == 0x9 || c == 0xA || c == 0xD;
    t[c] = static_cast<unsigned char>((start ? kNameStart : 0) | (name ? kNameChar : 0) | (space ? kSpace : 0));
  }
  return t;
}();

inline bool IsXMLNameStartChar(char16_t c) {  // Letter, "_", ":"
  return c < 0x80 ? (kASCIIClass[c] & kNameStart) != 0 : IsXMLLetter(c);
}
// Letter, Digit, ".", "-", "_", ":", CombiningChar, Extender
inline bool IsXMLNameChar(char16_t c) {
  return c < 0x80 ? (kASCIIClass[c] & kNameChar) != 0
                  : IsXMLLetter(c) || IsXMLDigit(c) || IsXMLCombiningChar(c) || IsXMLExtender(c);
}
inline bool IsXMLSpace(char16_t c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }
bool IsXMLCharCode(uint32_t c);       // the Char production for a code point
bool IsPubidChar(char16_t c);

// UTF-16 (possibly with unpaired surrogates, which become U+FFFD) to UTF-8, for messages.
std::string ToUTF8(std::u16string_view text);
// A code point as UTF-16 units.
void AppendCodePoint(std::u16string& out, uint32_t cp);

// A reference as written, "&name;", "&#65;" or "&#x41;", at the start of `text`: its length, with
// `refText` set to the text an entity-reference node holds for it ("name", "65", "$41"); 0 when
// the text starts no well-formed reference. Character references are not checked here for the
// character they stand for (CharReferenceValue does).
size_t ReadWrittenReference(std::u16string_view text, std::u16string& refText);

// Whether a text may stand in an entity-reference node: a character reference to a code point
// (CharReferenceValue), or a name without a colon.
bool IsEntityReferenceText(std::u16string_view refText);

// The contribution of an entity-reference child to an attribute value: the predefined entities
// and character references give their character; a declared entity gives its replacement text
// with its own references resolved and white space turned into blanks; anything else gives
// "&" + text + ";".
void AppendAttributeReferenceValue(std::u16string& out, const std::u16string& refText,
                                   const TBcXMLDOMDocument* doc);
// The same for character content: white space is kept.
void AppendContentReferenceValue(std::u16string& out, const std::u16string& refText,
                                 const TBcXMLDOMDocument* doc);

// The character of a predefined entity name, or 0.
char16_t PredefinedEntity(std::u16string_view name);

}  // namespace esocial::engine
