// Where the parser's characters come from: a codec over the input stream (UTF-16 units with the
// byte position after each), UTF-8 bytes in memory decoded in batches, or a UTF-16 text
// (positions count units). Not public.
//
// Positions are kept sparsely: most units take exactly one byte (one unit of a text), so only
// the units that do not (multi-byte characters, CR LF pairs, units of a wider encoding) are
// marked with the position after them; any other position is counted on from the last mark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "XmlCodec.h"

namespace esocial::engine {

class TBcByteRelay;

// The position after unit `Index` (counted from the start of the input), for a unit whose
// position is not the one after the unit before it plus one.
struct TBcXMLPositionMark {
  size_t Index;
  int64_t After;
};
using TBcXMLPositionMarks = std::vector<TBcXMLPositionMark>;

class TBcXMLCharSource {
 public:
  virtual ~TBcXMLCharSource() = default;
  // The next UTF-16 unit and the position after it; false at the end of the input.
  // Undecodable bytes raise the codec's EBcXMLEncodingError.
  virtual bool Next(char16_t& unit, int64_t& positionAfter) = 0;
  // A source that decodes in batches appends up to about kBatch units to `units` (line ends
  // already normalised; units[k] has the index base + k) and a mark to `marks` for each unit that
  // does not take exactly one byte, and returns how many; 0 at the end of the input. Bytes that
  // are no character are reported (the codec's error) only when nothing before them is left to
  // deliver.
  virtual bool Batched() const { return false; }
  virtual size_t Fill(std::u16string& /*units*/, TBcXMLPositionMarks& /*marks*/, size_t /*base*/) { return 0; }
  static constexpr size_t kBatch = 16384;
};

// Reads through a codec (which the source owns).
class TBcXMLCodecSource : public TBcXMLCharSource {
 public:
  explicit TBcXMLCodecSource(TBcXMLCodecPtr codec) : FCodec(std::move(codec)) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FCodec->EndOfStream()) return false;
    unit = FCodec->ReadChar();
    positionAfter = FCodec->GetPosition();
    return true;
  }
  TBcXMLCodec& Codec() { return *FCodec; }

 private:
  TBcXMLCodecPtr FCodec;
};

// UTF-8 bytes in memory, decoded many at a time with the same rules as the codec's UTF-8 set.
// The codec (positioned at the first byte) stays for a later switch to a declared encoding;
// `bytes` are the stream's bytes from that position on (borrowed, or kept in `owned`), and
// `base` is the stream position of the first of them.
class TBcXMLUTF8Source : public TBcXMLCodecSource {
 public:
  TBcXMLUTF8Source(TBcXMLCodecPtr codec, std::string_view bytes, int64_t base, std::string owned = {});
  // The bytes of a relay from stream position `start` on, read as they arrive: where the reader
  // has caught up with the writer it waits, and a character the bytes so far end inside is
  // decoded once it is whole.
  TBcXMLUTF8Source(TBcXMLCodecPtr codec, TBcByteRelay& relay, int64_t start);
  bool Next(char16_t& unit, int64_t& positionAfter) override;
  bool Batched() const override { return true; }
  size_t Fill(std::u16string& units, TBcXMLPositionMarks& marks, size_t base) override;

 private:
  bool NextHeld(char16_t& unit, int64_t& positionAfter);
  size_t FillHeld(std::u16string& units, TBcXMLPositionMarks& marks, size_t base);
  // Relay only: waits for bytes past FAt (or the end) and holds them in FBytes until Release;
  // false at the end.
  bool Hold();
  void Release();
  struct Holding;

  TBcByteRelay* FRelay = nullptr;
  std::string FOwned;
  std::string_view FBytes;
  int64_t FBase;
  size_t FAt = 0;  // the next byte to decode
  char16_t FLow = 0;  // Next: the second unit of a character above U+FFFF, still to deliver
  int64_t FLowAfter = 0;
};

// Bytes the caller keeps, read as a stream without a copy (writing is refused).
class TBcXMLByteView : public TBcStream {
 public:
  explicit TBcXMLByteView(std::string_view bytes) : FBytes(bytes) {}
  int64_t Read(void* buffer, int64_t n) override;
  int64_t Write(const void* buffer, int64_t n) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;
  int64_t GetSize() override { return static_cast<int64_t>(FBytes.size()); }
  std::string_view Bytes() const { return FBytes; }

 private:
  std::string_view FBytes;
  int64_t FPosition = 0;
};

// The codec's stream read from its position into memory when it is a UTF-8 codec (a memory
// stream or a byte view is borrowed, not copied); none for other encodings.
std::unique_ptr<TBcXMLCodecSource> MakeBatchedSource(TBcXMLCodecPtr& codec);

// The parser's view of the input, decoded lazily. Units are addressed by their index from the
// start; those before the last `Release` point are dropped, so the parser may step back only
// as far as that. End-of-line normalisation happens here: CR LF and a lone CR become one LF.
class TBcXMLInput {
 public:
  TBcXMLInput(std::unique_ptr<TBcXMLCharSource> source, int64_t start)
      : FSource(std::move(source)), FLastDropped(start), FStart(start), FEndPosition(start) {
    TakeSpare();
  }
  ~TBcXMLInput();
  TBcXMLInput(const TBcXMLInput&) = delete;
  TBcXMLInput& operator=(const TBcXMLInput&) = delete;
  // A text: positions count units. With `keepLineEnds` its carriage returns stay as they are
  // (the replacement text of an entity, whose line ends were normalised where it was declared).
  explicit TBcXMLInput(const std::u16string& text, bool keepLineEnds = false);

  bool Has(size_t i) {
    while (FBase + FUnits.size() <= i)
      if (!Pull()) return false;
    return true;
  }
  char16_t At(size_t i) const { return FUnits[i - FBase]; }
  // Index one past the last unit decoded so far (every unit below it that is not dropped can be
  // read with At without Has).
  size_t Decoded() const { return FBase + FUnits.size(); }
  // The units from i (which Has) to the last one decoded so far; valid until the next Has,
  // Release or Restart.
  const char16_t* Run(size_t i, size_t& count) const {
    count = FBase + FUnits.size() - i;
    return FUnits.data() + (i - FBase);
  }
  // Position after unit i, or the end position when i is past the end.
  int64_t PositionAfter(size_t i) {
    if (Has(i)) return Counted(i);
    return FEndPosition;
  }
  // The parser will not step back before unit i any more.
  void Release(size_t i) {
    if (i < FBase + kKeep || i - FBase < kDropAt) return;
    const size_t drop = i - kKeep - FBase;
    FLastDropped = Counted(FBase + drop - 1);
    FUnits.erase(0, drop);
    FBase += drop;
    FMarks.erase(FMarks.begin(), FirstMarkFrom(FBase));
  }
  int64_t PositionBefore(size_t i) { return i == 0 ? FStart : PositionAfter(i - 1); }
  static constexpr size_t kKeep = 64;         // units kept before the release point
  static constexpr size_t kDropAt = 1 << 16;  // drop once this many can go
  // Drops the units from `i` on and goes on with `source` (the input in another encoding, from
  // PositionBefore(i) on).
  void Restart(size_t i, std::unique_ptr<TBcXMLCharSource> source);
  TBcXMLCharSource* Source() const { return FSource.get(); }

 private:
  bool Pull();
  bool Raw(char16_t& u, int64_t& p);
  // The position after unit i, which is decoded and not dropped.
  int64_t Counted(size_t i) const;
  TBcXMLPositionMarks::iterator FirstMarkFrom(size_t index);
  // Takes the decoding buffers the last input of this thread left (empty, their memory kept):
  // documents read one after another then reuse them instead of growing new ones each time, which
  // makes the C library move the top of its heap (and the system clear the pages) every time.
  void TakeSpare();

  std::unique_ptr<TBcXMLCharSource> FSource;
  std::u16string FUnits;
  TBcXMLPositionMarks FMarks;  // ascending by index, none below FBase
  size_t FBase = 0;            // index of FUnits[0]
  int64_t FLastDropped = 0;    // position after unit FBase - 1 (the start while nothing is dropped)
  int64_t FStart = 0;
  int64_t FEndPosition = 0;    // position after the last unit decoded so far
  bool FHavePending = false;
  char16_t FPending = 0;
  int64_t FPendingPos = 0;
};

}  // namespace esocial::engine
