// Where the parser's characters come from: a codec over the input stream (UTF-16 units with the
// byte position after each), or a UTF-16 text (positions count units). Not public.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XmlCodec.h"

namespace esocial::engine {

class TElXMLCharSource {
 public:
  virtual ~TElXMLCharSource() = default;
  // The next UTF-16 unit and the position after it; false at the end of the input.
  // Undecodable bytes raise the codec's EElXMLEncodingError.
  virtual bool Next(char16_t& unit, int64_t& positionAfter) = 0;
};

// Reads through a codec (which the source owns).
class TElXMLCodecSource : public TElXMLCharSource {
 public:
  explicit TElXMLCodecSource(TElXMLCodecPtr codec) : FCodec(std::move(codec)) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FCodec->EndOfStream()) return false;
    unit = FCodec->ReadChar();
    positionAfter = FCodec->GetPosition();
    return true;
  }
  TElXMLCodec& Codec() { return *FCodec; }

 private:
  TElXMLCodecPtr FCodec;
};

// The parser's view of the input: decoded lazily, kept whole so that the parser can step back.
// End-of-line normalisation happens here: CR LF and a lone CR become one LF.
class TElXMLInput {
 public:
  TElXMLInput(std::unique_ptr<TElXMLCharSource> source, int64_t start)
      : FSource(std::move(source)), FStart(start) {}
  // A text: positions count units.
  explicit TElXMLInput(const std::u16string& text);

  bool Has(size_t i) {
    while (FUnits.size() <= i)
      if (!Pull()) return false;
    return true;
  }
  char16_t At(size_t i) const { return FUnits[i]; }
  // Position after unit i, or the end position when i is past the end.
  int64_t PositionAfter(size_t i) {
    if (Has(i)) return FPositions[i];
    return FPositions.empty() ? FStart : FPositions.back();
  }
  int64_t PositionBefore(size_t i) { return i == 0 ? FStart : PositionAfter(i - 1); }
  // Drops the units from `i` on and goes on with `source` (the input in another encoding, from
  // PositionBefore(i) on).
  void Restart(size_t i, std::unique_ptr<TElXMLCharSource> source);
  TElXMLCharSource* Source() const { return FSource.get(); }

 private:
  bool Pull();
  bool Raw(char16_t& u, int64_t& p);

  std::unique_ptr<TElXMLCharSource> FSource;
  std::u16string FUnits;
  std::vector<int64_t> FPositions;
  int64_t FStart = 0;
  bool FHavePending = false;
  char16_t FPending = 0;
  int64_t FPendingPos = 0;
};

}  // namespace esocial::engine
