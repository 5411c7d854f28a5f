// Where the parser's characters come from: the bytes of a stream decoded into UTF-16 units with
// the byte position after each unit, or a UTF-16 text (positions count units). Not public.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace esocial::engine {

// One decoder over the input bytes.
class TElXMLCharSource {
 public:
  virtual ~TElXMLCharSource() = default;
  // The next UTF-16 unit and the byte position after it; false at the end of the input.
  // Undecodable bytes raise EElXMLEncodingError.
  virtual bool Next(char16_t& unit, int64_t& positionAfter) = 0;
};

// What the first bytes of the input say about its encoding.
enum class TElXMLDetectedEncoding { None, UTF8Mark, UTF16LE, UTF16BE };

struct TElXMLDetection {
  TElXMLDetectedEncoding Kind = TElXMLDetectedEncoding::None;
  size_t Skip = 0;  // bytes of the byte-order mark
};

// Byte-order marks (UTF-8, UTF-16 LE/BE) and the "<?" patterns of UTF-16 without a mark.
TElXMLDetection DetectEncoding(const std::string& bytes);

// True when `name` (any case) names UTF-8 or one of the UTF-16 forms.
bool IsUTF8Name(const std::u16string& name);
bool IsUTF16Name(const std::u16string& name);

// A decoder for the bytes from `offset` on, for a detected form or else for an encoding name.
// Returns none when no character set answers to the name.
std::unique_ptr<TElXMLCharSource> CreateCharSource(const std::string& bytes, size_t offset,
                                                   TElXMLDetectedEncoding detected,
                                                   const std::u16string& encodingName);

// The parser's view of the input: decoded lazily, kept whole so that the parser can step back.
// End-of-line normalisation happens here: CR LF and a lone CR become one LF.
class TElXMLInput {
 public:
  // Bytes: positions are byte offsets into `bytes`.
  explicit TElXMLInput(std::unique_ptr<TElXMLCharSource> source) : FSource(std::move(source)) {}
  // Text: positions count units.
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
  // Drops the units from `i` on and goes on with `source` (a new encoding).
  void Restart(size_t i, std::unique_ptr<TElXMLCharSource> source);
  void SetStart(int64_t start) { FStart = start; }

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
