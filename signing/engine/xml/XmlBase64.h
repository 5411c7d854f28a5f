// Base64 as the XML-security structures use it: one line, standard alphabet, "=" padding.
//
// Octets are carried in std::string (binary safe); texts are UTF-16 like every DOM value.
#pragma once

#include <string>
#include <string_view>

namespace esocial::engine {

inline constexpr const char* kMsgEncodeBase64Failed = "Encode to Base64 failed.";
inline constexpr const char* kMsgDecodeBase64Failed = "Decode from Base64 failed.";

// Base64 of the octets in one line without line breaks; empty input gives empty text.
std::u16string EncodeBase64(std::string_view octets);
// The same as 8-bit text (ASCII).
std::string EncodeBase64Octets(std::string_view octets);

// Strict decoding: only the base64 alphabet, "=" padding at the very end and XML white space
// (blank, tab, CR, LF) are accepted; white space is skipped anywhere. The significant length must
// be a multiple of four. Empty text (or only white space) gives no octets.
// Failure raises EBcXMLError "Decode from Base64 failed.".
std::string DecodeBase64(std::u16string_view text);
std::string DecodeBase64(std::string_view text);

// Lower-level form used by callers that raise their own error: false on bad input.
bool TryDecodeBase64(std::u16string_view text, std::string& out);

}  // namespace esocial::engine
