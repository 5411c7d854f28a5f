// The Unicode character sets: UTF-32 and UTF-16 in both byte orders, UTF-8 and UTF-7.
#pragma once

#include "Charset.h"

namespace esocial::engine {

// What a UTF-8 lead byte starts: the sequence length (0 for a byte that starts none), the value
// bits it carries and the range the second byte must lie in (no overlong forms, no surrogates,
// nothing above U+10FFFF). Continuation bytes after the second lie in 0x80..0xBF.
struct TPlUTF8Lead {
    int Length = 0;
    uint32_t Value = 0;
    uint8_t Lowest = 0x80;
    uint8_t Highest = 0xBF;
};
TPlUTF8Lead ClassifyUTF8Lead(uint8_t lead);

// Common base of UTF-32 and UTF-16: the byte-order state.  A byte-order mark is recognised only
// as the first character after ResetState (or creation); later it is an ordinary character.
class TPlCustomUTF : public TPlCharset {
public:
    explicit TPlCustomUTF(bool bigEndian) : defaultBigEndian_(bigEndian), bigEndian_(bigEndian) {}
    void ResetState() override;
    bool ByteOrderBigEndian() const { return bigEndian_; }
    std::string GetCategory() override { return "Unicode"; }
    bool FailedAtEndOfStream() override { return failedAtEnd_; }
    bool KeepsReadingState() override { return true; }

protected:
    bool defaultBigEndian_;
    bool bigEndian_;
    bool atStart_ = true;
    bool failedAtEnd_ = false;
};

class TPlUTF32 : public TPlCustomUTF {
public:
    TPlUTF32() : TPlCustomUTF(false) {}
    std::string GetNameList() override { return "utf-32,utf-32LE,utf32"; }
    std::string GetDescription() override { return "Unicode (UTF-32)"; }
    int WriteByteOrderMark() override;
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    const char* ClassName() const override { return "TPlUTF32"; }

protected:
    explicit TPlUTF32(bool bigEndian) : TPlCustomUTF(bigEndian) {}
    void WriteUnit(uint32_t unit);
};

class TPlUTF32BE : public TPlUTF32 {
public:
    TPlUTF32BE() : TPlUTF32(true) {}
    std::string GetNameList() override { return "utf-32BE,utf32BE"; }
    std::string GetDescription() override { return "Unicode (UTF-32 Big Endian)"; }
    const char* ClassName() const override { return "TPlUTF32BE"; }
};

class TPlUTF16 : public TPlCustomUTF {
public:
    TPlUTF16() : TPlCustomUTF(false) {}
    std::string GetNameList() override { return "utf-16,,utf-16LE,unicode,iso-10646-utf-16,utf16,1200"; }
    std::string GetDescription() override { return "Unicode (UTF-16)"; }
    int WriteByteOrderMark() override;
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    const char* ClassName() const override { return "TPlUTF16"; }

protected:
    explicit TPlUTF16(bool bigEndian) : TPlCustomUTF(bigEndian) {}
    void WriteUnit(uint16_t unit);
};

class TPlUTF16BE : public TPlUTF16 {
public:
    TPlUTF16BE() : TPlUTF16(true) {}
    std::string GetNameList() override { return "utf-16BE,unicodeFFFE,1201"; }
    std::string GetDescription() override { return "Unicode (UTF-16 Big Endian)"; }
    const char* ClassName() const override { return "TPlUTF16BE"; }
};

// UTF-8, decoded strictly: overlong forms, surrogate code points, code points above U+10FFFF,
// 5- and 6-byte forms, bad or lone continuation bytes deliver no character.
class TPlUTF8 : public TPlCharset {
public:
    std::string GetNameList() override {
        return "utf-8,iso-10646-utf-8,utf8,unicode-1-1-utf-8,unicode-2-0-utf-8,x-unicode-2-0-utf-8,65001";
    }
    std::string GetDescription() override { return "Unicode (UTF-8)"; }
    std::string GetCategory() override { return "Unicode"; }
    int WriteByteOrderMark() override;
    bool CanConvert(TPlCodePoint cp) override;
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    bool FailedAtEndOfStream() override { return failedAtEnd_; }
    const char* ClassName() const override { return "TPlUTF8"; }

private:
    bool failedAtEnd_ = false;
};

// UTF-7 (RFC 2152).  Characters above U+FFFF are written as surrogate pairs.
class TPlUTF7 : public TPlCharset {
public:
    std::string GetNameList() override {
        return "unicode-1-1-utf-7,utf-7,csUnicode11,UTF7,x-unicode-2-0-utf-7,65000";
    }
    std::string GetDescription() override { return "Unicode (UTF-7)"; }
    std::string GetCategory() override { return "Unicode"; }
    // Back to direct characters, with no pending bits (reading and writing alike).
    void ResetState() override;
    bool KeepsReadingState() override { return true; }
    int WriteFinish() override;
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    const char* ClassName() const override { return "TPlUTF7"; }

private:
    enum class Mode { Direct, AfterPlus, Base64 };
    int EncodeUnit(uint16_t unit);
    Mode mode_ = Mode::Direct;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

}  // namespace esocial::engine
