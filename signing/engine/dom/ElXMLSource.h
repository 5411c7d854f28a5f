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

// The parser's view of the input, decoded lazily. Units are addressed by their index from the
// start; those before the last `Release` point are dropped, so the parser may step back only
// as far as that. End-of-line normalisation happens here: CR LF and a lone CR become one LF.
class TElXMLInput {
 public:
  TElXMLInput(std::unique_ptr<TElXMLCharSource> source, int64_t start)
      : FSource(std::move(source)), FStart(start), FLastDropped(start) {}
  // A text: positions count units.
  explicit TElXMLInput(const std::u16string& text);

  bool Has(size_t i) {
    while (FBase + FUnits.size() <= i)
      if (!Pull()) return false;
    return true;
  }
  char16_t At(size_t i) const { return FUnits[i - FBase]; }
  // Position after unit i, or the end position when i is past the end.
  int64_t PositionAfter(size_t i) {
    if (Has(i)) return FPositions[i - FBase];
    return FPositions.empty() ? FLastDropped : FPositions.back();
  }
  // The parser will not step back before unit i any more.
  void Release(size_t i) {
    if (i < FBase + kKeep || i - FBase < kDropAt) return;
    const size_t drop = i - kKeep - FBase;
    FLastDropped = FPositions[drop - 1];
    FUnits.erase(0, drop);
    FPositions.erase(FPositions.begin(), FPositions.begin() + static_cast<std::ptrdiff_t>(drop));
    FBase += drop;
  }
  int64_t PositionBefore(size_t i) { return i == 0 ? FStart : PositionAfter(i - 1); }
  static constexpr size_t kKeep = 64;         // units kept before the release point
  static constexpr size_t kDropAt = 1 << 16;  // drop once this many can go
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
  size_t FBase = 0;  // index of FUnits[0]
  int64_t FStart = 0;
  int64_t FLastDropped = 0;
  bool FHavePending = false;
  char16_t FPending = 0;
  int64_t FPendingPos = 0;
};

}  // namespace esocial::engine
