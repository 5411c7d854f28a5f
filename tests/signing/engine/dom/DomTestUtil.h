// Small helpers shared by the document-model tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BcXMLDOM.h"
#include "BcXMLInternal.h"
#include "XmlErrors.h"

namespace esocial::engine::testing {

// Expects well-formed UTF-8: the lead byte alone sets how many bytes are taken, and continuation
// bytes are masked without being checked.
inline std::u16string U(const std::string& utf8) {
  std::u16string r;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    int n;
    if (b < 0x80) cp = b, n = 1;
    else if (b < 0xE0) cp = b & 0x1F, n = 2;
    else if (b < 0xF0) cp = b & 0x0F, n = 3;
    else cp = b & 0x07, n = 4;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(n);
    if (cp >= 0x10000) {
      // Above U+FFFF the character becomes a surrogate pair: U+1F600 leaves 0xF600, whose high
      // bits 0x3D give 0xD83D and low bits 0x200 give 0xDE00.
      cp -= 0x10000;
      r += static_cast<char16_t>(0xD800 + (cp >> 10));
      r += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      r += static_cast<char16_t>(cp);
    }
  }
  return r;
}

inline std::string A(const std::u16string& s) { return ToUTF8(s); }

// The class name and message of the engine error `f` raises ("" when none).
inline std::string ErrorOf(const std::function<void()>& f) {
  // Other exception types pass through, so a test fails loudly instead of seeing an empty string.
  try {
    f();
  } catch (const EBcException& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return "";
}

}  // namespace esocial::engine::testing
