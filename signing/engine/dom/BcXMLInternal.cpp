/*
 * Classifies UTF-16 units against XML 1.0 character tables, converts code points to UTF-16 and
 * UTF-16 to UTF-8, and resolves entity and character references into text. References travel
 * without their ampersand and semicolon, and a leading $ marks a hexadecimal one: &#x41; becomes
 * $41, &#65; becomes 65. ReadWrittenReference produces this form from markup, CharReferenceValue
 * reads its number, and AppendEntityText turns it into text, going back to ReadWrittenReference
 * for references inside an entity's value. No state is kept between calls. Expansion throws
 * EBcXMLError when nesting or size passes its limit, while the parsing functions return false or 0
 * on bad input.
 */
#include "BcXMLInternal.h"

#include <algorithm>

#include "BcXMLDOM.h"
#include "XmlErrors.h"
#include "XmlLimits.h"

namespace esocial::engine {

namespace {

// Both ends are inclusive, so a single character is stored with lo equal to hi. Entries in each
// table below must stay in ascending order without overlap, because InTable finds them by binary
// search.
struct CharRange {
  char16_t lo, hi;
};

// Tables of XML 1.0 (second edition), Appendix B (Letter = BaseChar | Ideographic).
// Letter
const CharRange kLetter[] = {
    {0x0041, 0x005A},    {0x0061, 0x007A},    {0x00C0, 0x00D6},    {0x00D8, 0x00F6},
    {0x00F8, 0x0131},    {0x0134, 0x013E},    {0x0141, 0x0148},    {0x014A, 0x017E},
    {0x0180, 0x01C3},    {0x01CD, 0x01F0},    {0x01F4, 0x01F5},    {0x01FA, 0x0217},
    {0x0250, 0x02A8},    {0x02BB, 0x02C1},    {0x0386, 0x0386},    {0x0388, 0x038A},
    {0x038C, 0x038C},    {0x038E, 0x03A1},    {0x03A3, 0x03CE},    {0x03D0, 0x03D6},
    {0x03DA, 0x03DA},    {0x03DC, 0x03DC},    {0x03DE, 0x03DE},    {0x03E0, 0x03E0},
    {0x03E2, 0x03F3},    {0x0401, 0x040C},    {0x040E, 0x044F},    {0x0451, 0x045C},
    {0x045E, 0x0481},    {0x0490, 0x04C4},    {0x04C7, 0x04C8},    {0x04CB, 0x04CC},
    {0x04D0, 0x04EB},    {0x04EE, 0x04F5},    {0x04F8, 0x04F9},    {0x0531, 0x0556},
    {0x0559, 0x0559},    {0x0561, 0x0586},    {0x05D0, 0x05EA},    {0x05F0, 0x05F2},
    {0x0621, 0x063A},    {0x0641, 0x064A},    {0x0671, 0x06B7},    {0x06BA, 0x06BE},
    {0x06C0, 0x06CE},    {0x06D0, 0x06D3},    {0x06D5, 0x06D5},    {0x06E5, 0x06E6},
    {0x0905, 0x0939},    {0x093D, 0x093D},    {0x0958, 0x0961},    {0x0985, 0x098C},
    {0x098F, 0x0990},    {0x0993, 0x09A8},    {0x09AA, 0x09B0},    {0x09B2, 0x09B2},
    {0x09B6, 0x09B9},    {0x09DC, 0x09DD},    {0x09DF, 0x09E1},    {0x09F0, 0x09F1},
    {0x0A05, 0x0A0A},    {0x0A0F, 0x0A10},    {0x0A13, 0x0A28},    {0x0A2A, 0x0A30},
    {0x0A32, 0x0A33},    {0x0A35, 0x0A36},    {0x0A38, 0x0A39},    {0x0A59, 0x0A5C},
    {0x0A5E, 0x0A5E},    {0x0A72, 0x0A74},    {0x0A85, 0x0A8B},    {0x0A8D, 0x0A8D},
    {0x0A8F, 0x0A91},    {0x0A93, 0x0AA8},    {0x0AAA, 0x0AB0},    {0x0AB2, 0x0AB3},
    {0x0AB5, 0x0AB9},    {0x0ABD, 0x0ABD},    {0x0AE0, 0x0AE0},    {0x0B05, 0x0B0C},
    {0x0B0F, 0x0B10},    {0x0B13, 0x0B28},    {0x0B2A, 0x0B30},    {0x0B32, 0x0B33},
    {0x0B36, 0x0B39},    {0x0B3D, 0x0B3D},    {0x0B5C, 0x0B5D},    {0x0B5F, 0x0B61},
    {0x0B85, 0x0B8A},    {0x0B8E, 0x0B90},    {0x0B92, 0x0B95},    {0x0B99, 0x0B9A},
    {0x0B9C, 0x0B9C},    {0x0B9E, 0x0B9F},    {0x0BA3, 0x0BA4},    {0x0BA8, 0x0BAA},
    {0x0BAE, 0x0BB5},    {0x0BB7, 0x0BB9},    {0x0C05, 0x0C0C},    {0x0C0E, 0x0C10},
    {0x0C12, 0x0C28},    {0x0C2A, 0x0C33},    {0x0C35, 0x0C39},    {0x0C60, 0x0C61},
    {0x0C85, 0x0C8C},    {0x0C8E, 0x0C90},    {0x0C92, 0x0CA8},    {0x0CAA, 0x0CB3},
    {0x0CB5, 0x0CB9},    {0x0CDE, 0x0CDE},    {0x0CE0, 0x0CE1},    {0x0D05, 0x0D0C},
    {0x0D0E, 0x0D10},    {0x0D12, 0x0D28},    {0x0D2A, 0x0D39},    {0x0D60, 0x0D61},
    {0x0E01, 0x0E2E},    {0x0E30, 0x0E30},    {0x0E32, 0x0E33},    {0x0E40, 0x0E45},
    {0x0E81, 0x0E82},    {0x0E84, 0x0E84},    {0x0E87, 0x0E88},    {0x0E8A, 0x0E8A},
    {0x0E8D, 0x0E8D},    {0x0E94, 0x0E97},    {0x0E99, 0x0E9F},    {0x0EA1, 0x0EA3},
    {0x0EA5, 0x0EA5},    {0x0EA7, 0x0EA7},    {0x0EAA, 0x0EAB},    {0x0EAD, 0x0EAE},
    {0x0EB0, 0x0EB0},    {0x0EB2, 0x0EB3},    {0x0EBD, 0x0EBD},    {0x0EC0, 0x0EC4},
    {0x0F40, 0x0F47},    {0x0F49, 0x0F69},    {0x10A0, 0x10C5},    {0x10D0, 0x10F6},
    {0x1100, 0x1100},    {0x1102, 0x1103},    {0x1105, 0x1107},    {0x1109, 0x1109},
    {0x110B, 0x110C},    {0x110E, 0x1112},    {0x113C, 0x113C},    {0x113E, 0x113E},
    {0x1140, 0x1140},    {0x114C, 0x114C},    {0x114E, 0x114E},    {0x1150, 0x1150},
    {0x1154, 0x1155},    {0x1159, 0x1159},    {0x115F, 0x1161},    {0x1163, 0x1163},
    {0x1165, 0x1165},    {0x1167, 0x1167},    {0x1169, 0x1169},    {0x116D, 0x116E},
    {0x1172, 0x1173},    {0x1175, 0x1175},    {0x119E, 0x119E},    {0x11A8, 0x11A8},
    {0x11AB, 0x11AB},    {0x11AE, 0x11AF},    {0x11B7, 0x11B8},    {0x11BA, 0x11BA},
    {0x11BC, 0x11C2},    {0x11EB, 0x11EB},    {0x11F0, 0x11F0},    {0x11F9, 0x11F9},
    {0x1E00, 0x1E9B},    {0x1EA0, 0x1EF9},    {0x1F00, 0x1F15},    {0x1F18, 0x1F1D},
    {0x1F20, 0x1F45},    {0x1F48, 0x1F4D},    {0x1F50, 0x1F57},    {0x1F59, 0x1F59},
    {0x1F5B, 0x1F5B},    {0x1F5D, 0x1F5D},    {0x1F5F, 0x1F7D},    {0x1F80, 0x1FB4},
    {0x1FB6, 0x1FBC},    {0x1FBE, 0x1FBE},    {0x1FC2, 0x1FC4},    {0x1FC6, 0x1FCC},
    {0x1FD0, 0x1FD3},    {0x1FD6, 0x1FDB},    {0x1FE0, 0x1FEC},    {0x1FF2, 0x1FF4},
    {0x1FF6, 0x1FFC},    {0x2126, 0x2126},    {0x212A, 0x212B},    {0x212E, 0x212E},
    {0x2180, 0x2182},    {0x3007, 0x3007},    {0x3021, 0x3029},    {0x3041, 0x3094},
    {0x30A1, 0x30FA},    {0x3105, 0x312C},    {0x4E00, 0x9FA5},    {0xAC00, 0xD7A3},

};
// Digit
const CharRange kDigit[] = {
    {0x0030, 0x0039},    {0x0660, 0x0669},    {0x06F0, 0x06F9},    {0x0966, 0x096F},
    {0x09E6, 0x09EF},    {0x0A66, 0x0A6F},    {0x0AE6, 0x0AEF},    {0x0B66, 0x0B6F},
    {0x0BE7, 0x0BEF},    {0x0C66, 0x0C6F},    {0x0CE6, 0x0CEF},    {0x0D66, 0x0D6F},
    {0x0E50, 0x0E59},    {0x0ED0, 0x0ED9},    {0x0F20, 0x0F29},
};
// Combining
const CharRange kCombining[] = {
    {0x0300, 0x0345},    {0x0360, 0x0361},    {0x0483, 0x0486},    {0x0591, 0x05A1},
    {0x05A3, 0x05B9},    {0x05BB, 0x05BD},    {0x05BF, 0x05BF},    {0x05C1, 0x05C2},
    {0x05C4, 0x05C4},    {0x064B, 0x0652},    {0x0670, 0x0670},    {0x06D6, 0x06E4},
    {0x06E7, 0x06E8},    {0x06EA, 0x06ED},    {0x0901, 0x0903},    {0x093C, 0x093C},
    {0x093E, 0x094D},    {0x0951, 0x0954},    {0x0962, 0x0963},    {0x0981, 0x0983},
    {0x09BC, 0x09BC},    {0x09BE, 0x09C4},    {0x09C7, 0x09C8},    {0x09CB, 0x09CD},
    {0x09D7, 0x09D7},    {0x09E2, 0x09E3},    {0x0A02, 0x0A02},    {0x0A3C, 0x0A3C},
    {0x0A3E, 0x0A42},    {0x0A47, 0x0A48},    {0x0A4B, 0x0A4D},    {0x0A70, 0x0A71},
    {0x0A81, 0x0A83},    {0x0ABC, 0x0ABC},    {0x0ABE, 0x0AC5},    {0x0AC7, 0x0AC9},
    {0x0ACB, 0x0ACD},    {0x0B01, 0x0B03},    {0x0B3C, 0x0B3C},    {0x0B3E, 0x0B43},
    {0x0B47, 0x0B48},    {0x0B4B, 0x0B4D},    {0x0B56, 0x0B57},    {0x0B82, 0x0B83},
    {0x0BBE, 0x0BC2},    {0x0BC6, 0x0BC8},    {0x0BCA, 0x0BCD},    {0x0BD7, 0x0BD7},
    {0x0C01, 0x0C03},    {0x0C3E, 0x0C44},    {0x0C46, 0x0C48},    {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56},    {0x0C82, 0x0C83},    {0x0CBE, 0x0CC4},    {0x0CC6, 0x0CC8},
    {0x0CCA, 0x0CCD},    {0x0CD5, 0x0CD6},    {0x0D02, 0x0D03},    {0x0D3E, 0x0D43},
    {0x0D46, 0x0D48},    {0x0D4A, 0x0D4D},    {0x0D57, 0x0D57},    {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},    {0x0E47, 0x0E4E},    {0x0EB1, 0x0EB1},    {0x0EB4, 0x0EB9},
    {0x0EBB, 0x0EBC},    {0x0EC8, 0x0ECD},    {0x0F18, 0x0F19},    {0x0F35, 0x0F35},
    {0x0F37, 0x0F37},    {0x0F39, 0x0F39},    {0x0F3E, 0x0F3F},    {0x0F71, 0x0F84},
    {0x0F86, 0x0F8B},    {0x0F90, 0x0F95},    {0x0F97, 0x0F97},    {0x0F99, 0x0FAD},
    {0x0FB1, 0x0FB7},    {0x0FB9, 0x0FB9},    {0x20D0, 0x20DC},    {0x20E1, 0x20E1},
    {0x302A, 0x302F},    {0x3099, 0x309A},
};
// Extender
const CharRange kExtender[] = {
    {0x00B7, 0x00B7},    {0x02D0, 0x02D1},    {0x0387, 0x0387},    {0x0640, 0x0640},
    {0x0E46, 0x0E46},    {0x0EC6, 0x0EC6},    {0x3005, 0x3005},    {0x3031, 0x3035},
    {0x309D, 0x309E},    {0x30FC, 0x30FE},
};

// Binary search over a sorted range table. The array is taken by reference so that N is deduced
// and the end of the table cannot drift from its contents.
template <size_t N>
bool InTable(const CharRange (&table)[N], char16_t c) {
  const CharRange* end = table + N;
  // Finds the first range that starts above c. With sorted, disjoint ranges, only the one just
  // before it can contain c.
  const CharRange* it =
      std::upper_bound(table, end, c, [](char16_t v, const CharRange& r) { return v < r.lo; });
  // When c lies below the first range there is no predecessor, and stepping back would leave the
  // array.
  if (it == table) return false;
  --it;
  // The start of the range is at or below c by now, so the upper end decides. For 0x00D7 in
  // kLetter the candidate is 0x00C0 to 0x00D6, and the answer is false.
  return c >= it->lo && c <= it->hi;
}

}  // namespace

// Works on one UTF-16 unit. No table reaches the surrogate range, so either half of a surrogate
// pair is rejected by all four of these tests.
bool IsXMLLetter(char16_t c) { return InTable(kLetter, c); }
bool IsXMLDigit(char16_t c) { return InTable(kDigit, c); }
bool IsXMLCombiningChar(char16_t c) { return InTable(kCombining, c); }
bool IsXMLExtender(char16_t c) { return InTable(kExtender, c); }

// Tests a whole code point against the XML 1.0 Char production, hence the 32-bit argument: a
// supplementary character must be combined from its surrogates before it is passed in.
bool IsXMLCharCode(uint32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c <= 0xD7FF) return true;
  // Surrogate code points, 0xD800 to 0xDFFF, are not characters by themselves.
  if (c < 0xE000) return false;
  if (c <= 0xFFFD) return true;
  // 0xFFFE and 0xFFFF pass every test above and fail here, as does anything beyond 0x10FFFF.
  return c >= 0x10000 && c <= 0x10FFFF;
}

// Characters allowed in a public identifier. Tab is not among the accepted white space, and the
// double quote, ampersand and angle brackets are absent from the punctuation.
bool IsPubidChar(char16_t c) {
  if (c == 0x20 || c == 0xD || c == 0xA) return true;
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"-'()+,./:=?;!*#@$_%").find(c) != std::u16string_view::npos;
}

// Never fails: a surrogate without its partner is written as U+FFFD, so the output is well-formed
// UTF-8 even when the input is not valid UTF-16.
std::string ToUTF8(std::u16string_view text) {
  std::string out;
  // Only a lower bound, since each unit yields at least one byte; non-ASCII text can make the
  // string grow further.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each surrogate carries ten bits of the offset from 0x10000. D83D DE00 gives 0x10000 +
      // 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low surrogate has been consumed together with the high one.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Reached by a high surrogate at the end or before anything but a low one, and by a low
      // surrogate standing alone.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // The lead byte holds the top bits and its prefix tells the sequence length; each following
      // byte holds six bits. U+00E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Inverse of the pair decoding in ToUTF8. The value is not checked here, so the caller must keep
// cp at or below 0x10FFFF, as DigitsValue does; above that the high half would leave its surrogate
// range.
void AppendCodePoint(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    // For 0x1F600 the offset is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
    // 0x200, give DE00.
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

namespace {

// Shared by the UTF-16 and narrow overloads of CharReferenceDigits. It accepts any number up to
// 0x10FFFF, including zero and surrogate values, so callers that need a legal XML character must
// also ask IsXMLCharCode. On failure cp is left untouched.
template <typename Char>
bool DigitsValue(std::basic_string_view<Char> digits, bool hex, uint32_t& cp) {
  if (digits.empty()) return false;
  uint64_t v = 0;
  for (const Char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    // Checking after each digit keeps v small enough that the next multiplication cannot overflow,
    // however long the input is. Leading zeros do no harm.
    if (v > 0x10FFFF) return false;
  }
  cp = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool CharReferenceDigits(std::u16string_view digits, bool hex, uint32_t& cp) { return DigitsValue(digits, hex, cp); }

bool CharReferenceDigits(std::string_view digits, bool hex, uint32_t& cp) { return DigitsValue(digits, hex, cp); }

// Reads the internal form: $41 and 65 both give 65. A lone $ or an empty text leaves no digits and
// returns false, and so does an entity name, which is how callers tell the two kinds apart.
bool CharReferenceValue(std::u16string_view refText, uint32_t& cp) {
  const bool hex = !refText.empty() && refText[0] == u'$';
  return CharReferenceDigits(hex ? refText.substr(1) : refText, hex, cp);
}

// Parses a reference at the very start of text and returns the units it occupies, ampersand and
// semicolon included, or 0 if there is none. For &#x41; it returns 6 and sets refText to $41.
// After a return of 0 refText may hold a partial reading and must not be used.
size_t ReadWrittenReference(std::u16string_view text, std::u16string& refText) {
  refText.clear();
  // The shortest possible reference, such as &a; takes three units. This check also makes the
  // access to text[1] valid.
  if (text.size() < 3 || text[0] != u'&') return 0;
  size_t i = 1;
  if (text[1] == u'#') {
    const bool hex = text.size() > 2 && text[2] == u'x';
    // Skips the ampersand, the hash and, for hexadecimal, the x. Only a lowercase x counts: in
    // &#X41; the X is taken as a decimal digit and rejected below.
    i = hex ? 3 : 2;
    if (hex) refText += u'$';
    while (i < text.size() && text[i] != u';') refText += text[i++];
    // The digits must read as a number; whether it is a character is the caller's question.
    if (i == text.size() || refText.size() == (hex ? 1u : 0u)) return 0;
    // Starts after the $ marker, which is not a digit.
    for (size_t k = hex ? 1 : 0; k < refText.size(); ++k) {
      const char16_t c = refText[k];
      const bool digit = (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
      if (!digit) return 0;
    }
    return i + 1;
  }
  if (!IsXMLNameStartChar(text[1])) return 0;
  while (i < text.size() && IsXMLNameChar(text[i])) ++i;
  if (i == text.size() || text[i] != u';') return 0;
  // At this point i is the index of the semicolon, so the name has i - 1 units: for &lt; i is 3,
  // the name is lt and the result is 4.
  refText.assign(text.substr(1, i - 1));
  return i + 1;
}

// Checks a reference already in internal form, without ampersand or semicolon. Numeric forms are
// tried first because digits cannot start a name; names containing a colon are refused.
bool IsEntityReferenceText(std::u16string_view refText) {
  uint32_t cp;
  if (CharReferenceValue(refText, cp)) return true;
  if (refText.empty() || !IsXMLNameStartChar(refText[0])) return false;
  for (char16_t c : refText)
    if (c == u':' || !IsXMLNameChar(c)) return false;
  return true;
}

// Returns 0 for any other name, which cannot be confused with a match. The comparison is
// case-sensitive, so LT is not recognised.
char16_t PredefinedEntity(std::u16string_view name) {
  if (name == u"lt") return u'<';
  if (name == u"gt") return u'>';
  if (name == u"amp") return u'&';
  if (name == u"apos") return u'\'';
  if (name == u"quot") return u'"';
  return 0;
}

namespace {

// Appends the text a reference stands for, recursing through nested entities. Here depth is the
// current nesting level, and limit is an absolute size of out, handed unchanged to all levels so
// that they draw on one allowance. Text appended before a throw stays in out.
void AppendEntityText(std::u16string& out, const std::u16string& refText,
                      const TBcXMLDOMDocument* doc, bool inAttribute, std::size_t depth,
                      std::size_t limit) {
  // Predefined names come before the lookup, so a declaration in the document type cannot change
  // their meaning.
  if (const char16_t c = PredefinedEntity(refText)) {
    out += c;
    return;
  }
  uint32_t cp;
  if (CharReferenceValue(refText, cp)) {
    // A referenced character bypasses the blank substitution below: &#10; in an attribute stays a
    // line feed, while a literal line feed in an entity's value becomes a blank.
    AppendCodePoint(out, cp);
    return;
  }
  // Both the document and its type may be null; every remaining name then counts as undeclared.
  const TBcXMLDOMDocumentType* dt = doc ? doc->DocumentType() : nullptr;
  const tRandomData* ent = dt ? dt->FindEntity(refText) : nullptr;
  // Also ends entities that refer to themselves, directly or in a circle, which would otherwise
  // recurse without end.
  if (depth >= kMaxEntityNesting) throw EBcXMLError("Entities nested too deeply");
  if (!ent) {
    // An undeclared entity is written back as a reference, so its name is not lost.
    out += u'&';
    out += refText;
    out += u';';
    return;
  }
  // Replacement text: white space becomes a blank, nested references are resolved.
  const std::u16string& v = ent->Value;
  std::u16string ref;
  for (size_t i = 0; i < v.size(); ++i) {
    const char16_t c = v[i];
    if (c == u'&') {
      // An ampersand that does not begin a well-formed reference yields 0 and is copied as an
      // ordinary character.
      if (const size_t length = ReadWrittenReference(std::u16string_view(v).substr(i), ref)) {
        AppendEntityText(out, ref, doc, inAttribute, depth + 1, limit);
        // The loop's own increment supplies the last step past the semicolon.
        i += length - 1;
        continue;
      }
    }
    if (out.size() >= limit) throw EBcXMLError("Entity expansion too large");
    // Only attribute values get the blank; in content, white space is kept as it is.
    out += inAttribute && IsXMLSpace(c) ? u' ' : c;
  }
}

// Counts from the present length of out, so text collected earlier does not use up the allowance.
// It must be computed once per top-level call, before anything is appended.
std::size_t ExpansionLimit(const std::u16string& out) {
  return out.size() + static_cast<std::size_t>(kMaxEntityReferenceExpansion);
}

}  // namespace

// Entry point for references in attribute values, with white space in entity text turned into
// blanks.
void AppendAttributeReferenceValue(std::u16string& out, const std::u16string& refText,
                                   const TBcXMLDOMDocument* doc) {
  AppendEntityText(out, refText, doc, true, 0, ExpansionLimit(out));
}

// Counterpart for element content, under the same limits but with line breaks and tabs of the
// entity text preserved.
void AppendContentReferenceValue(std::u16string& out, const std::u16string& refText,
                                 const TBcXMLDOMDocument* doc) {
  AppendEntityText(out, refText, doc, false, 0, ExpansionLimit(out));
}

}  // namespace esocial::engine
