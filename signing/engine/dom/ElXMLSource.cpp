#include "ElXMLSource.h"

#include <algorithm>

#include "XmlErrors.h"

namespace esocial::engine {

namespace {

std::u16string Lower(const std::u16string& s) {
  std::u16string r = s;
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return r;
}

// A text given as UTF-16 units.
class TextSource : public TElXMLCharSource {
 public:
  explicit TextSource(const std::u16string& text) : FText(text) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FPos >= FText.size()) return false;
    unit = FText[FPos++];
    positionAfter = static_cast<int64_t>(FPos);
    return true;
  }

 private:
  std::u16string FText;
  size_t FPos = 0;
};

// Interim decoders over bytes in memory (strict UTF-8, UTF-16, ISO-8859-1).
class ByteSource : public TElXMLCharSource {
 public:
  enum class Form { UTF8, UTF16LE, UTF16BE, Latin1 };
  ByteSource(const std::string& bytes, size_t offset, Form form)
      : FBytes(bytes), FPos(offset), FForm(form) {}

  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FHaveLow) {
      FHaveLow = false;
      unit = FLow;
      positionAfter = static_cast<int64_t>(FPos);
      return true;
    }
    if (FPos >= FBytes.size()) return false;
    uint32_t cp = 0;
    switch (FForm) {
      case Form::Latin1: cp = Byte(FPos++); break;
      case Form::UTF8: cp = DecodeUTF8(); break;
      case Form::UTF16LE:
      case Form::UTF16BE: {
        if (FPos + 2 > FBytes.size()) throw EElXMLEncodingError(kMsgCodecUnexpectedEof);
        const bool le = FForm == Form::UTF16LE;
        unit = static_cast<char16_t>(le ? Byte(FPos) | (Byte(FPos + 1) << 8)
                                        : (Byte(FPos) << 8) | Byte(FPos + 1));
        FPos += 2;
        positionAfter = static_cast<int64_t>(FPos);
        return true;
      }
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit = static_cast<char16_t>(0xD800 + (cp >> 10));
      FLow = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      FHaveLow = true;
    } else {
      unit = static_cast<char16_t>(cp);
    }
    positionAfter = static_cast<int64_t>(FPos);
    return true;
  }

 private:
  uint32_t Byte(size_t i) const { return static_cast<unsigned char>(FBytes[i]); }

  uint32_t DecodeUTF8() {
    const uint32_t b0 = Byte(FPos);
    int extra;
    uint32_t cp, min;
    if (b0 < 0x80) {
      ++FPos;
      return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      throw EElXMLEncodingError(kMsgInvalidChar);
    }
    for (int k = 1; k <= extra; ++k) {
      if (FPos + k >= FBytes.size()) throw EElXMLEncodingError(kMsgCodecUnexpectedEof);
      const uint32_t b = Byte(FPos + k);
      if ((b & 0xC0) != 0x80) throw EElXMLEncodingError(kMsgInvalidChar);
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      throw EElXMLEncodingError(kMsgInvalidChar);
    FPos += static_cast<size_t>(extra) + 1;
    return cp;
  }

  const std::string& FBytes;
  size_t FPos;
  Form FForm;
  bool FHaveLow = false;
  char16_t FLow = 0;
};

}  // namespace

TElXMLDetection DetectEncoding(const std::string& b) {
  auto at = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u; };
  const bool nonZero23 = (at(2) != 0 && at(2) != 0x100u) || (at(3) != 0 && at(3) != 0x100u);
  if (at(0) == 0xFE && at(1) == 0xFF && nonZero23) return {TElXMLDetectedEncoding::UTF16BE, 2};
  if (at(0) == 0xFF && at(1) == 0xFE && nonZero23) return {TElXMLDetectedEncoding::UTF16LE, 2};
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return {TElXMLDetectedEncoding::UTF8Mark, 3};
  if (at(0) == 0x00 && at(1) == 0x3C && at(2) == 0x00 && at(3) == 0x3F)
    return {TElXMLDetectedEncoding::UTF16BE, 0};
  if (at(0) == 0x3C && at(1) == 0x00 && at(2) == 0x3F && at(3) == 0x00)
    return {TElXMLDetectedEncoding::UTF16LE, 0};
  return {};
}

bool IsUTF8Name(const std::u16string& name) {
  const std::u16string n = Lower(name);
  return n == u"utf-8" || n == u"utf8";
}

bool IsUTF16Name(const std::u16string& name) {
  const std::u16string n = Lower(name);
  return n == u"utf-16" || n == u"utf16" || n == u"utf-16le" || n == u"utf16le" ||
         n == u"utf-16be" || n == u"utf16be";
}

std::unique_ptr<TElXMLCharSource> CreateCharSource(const std::string& bytes, size_t offset,
                                                   TElXMLDetectedEncoding detected,
                                                   const std::u16string& encodingName) {
  using F = ByteSource::Form;
  switch (detected) {
    case TElXMLDetectedEncoding::UTF8Mark: return std::make_unique<ByteSource>(bytes, offset, F::UTF8);
    case TElXMLDetectedEncoding::UTF16LE: return std::make_unique<ByteSource>(bytes, offset, F::UTF16LE);
    case TElXMLDetectedEncoding::UTF16BE: return std::make_unique<ByteSource>(bytes, offset, F::UTF16BE);
    case TElXMLDetectedEncoding::None: break;
  }
  const std::u16string n = Lower(encodingName);
  if (n.empty() || IsUTF8Name(n)) return std::make_unique<ByteSource>(bytes, offset, F::UTF8);
  if (n == u"iso-8859-1" || n == u"latin1" || n == u"iso_8859-1" || n == u"l1")
    return std::make_unique<ByteSource>(bytes, offset, F::Latin1);
  return nullptr;
}

TElXMLInput::TElXMLInput(const std::u16string& text) : FSource(std::make_unique<TextSource>(text)) {}

bool TElXMLInput::Raw(char16_t& u, int64_t& p) {
  if (FHavePending) {
    FHavePending = false;
    u = FPending;
    p = FPendingPos;
    return true;
  }
  return FSource->Next(u, p);
}

bool TElXMLInput::Pull() {
  char16_t u;
  int64_t p;
  if (!Raw(u, p)) return false;
  if (u == u'\r') {
    char16_t u2;
    int64_t p2;
    if (Raw(u2, p2)) {
      if (u2 == u'\n') {
        p = p2;
      } else {
        FHavePending = true;
        FPending = u2;
        FPendingPos = p2;
      }
    }
    u = u'\n';
  }
  FUnits.push_back(u);
  FPositions.push_back(p);
  return true;
}

void TElXMLInput::Restart(size_t i, std::unique_ptr<TElXMLCharSource> source) {
  if (FUnits.size() > i) {
    FUnits.resize(i);
    FPositions.resize(i);
  }
  FHavePending = false;
  FSource = std::move(source);
}

}  // namespace esocial::engine
