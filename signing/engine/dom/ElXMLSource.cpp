/*
 * Turns a UTF-16 text or UTF-8 bytes into UTF-16 units, each paired with the input position after
 * it, and buffers them for indexed access. TElXMLInput pulls from its source on demand: a batched
 * source fills the two parallel buffers itself with line ends already folded, while other sources
 * are read unit by unit and folded in Pull. MakeBatchedSource swaps a UTF-8 codec for a source
 * that decodes straight from memory, and Restart lets the input change source midway while keeping
 * the units already accepted.
 */
#include "ElXMLSource.h"

#include "UnicodeCharsets.h"
#include "XmlErrors.h"

#include <algorithm>

namespace esocial::engine {

namespace {

// A text given as UTF-16 units; positions count units.
class TextSource : public TElXMLCharSource {
 public:
  explicit TextSource(const std::u16string& text) : FText(text) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FPos >= FText.size()) return false;
    unit = FText[FPos++];
    positionAfter = static_cast<int64_t>(FPos);
    return true;
  }
  bool Batched() const override { return true; }
  size_t Fill(std::u16string& units, std::vector<int64_t>& positions) override {
    size_t delivered = 0;
    const size_t n = FText.size();
    while (delivered < kBatch && FPos < n) {
      char16_t u = FText[FPos++];
      if (u == u'\r') {
        // CR LF and a lone CR become one LF.
        u = u'\n';
        // The LF is skipped before the position is recorded, so a, CR, LF, b gives three units
        // with positions 1, 3 and 4.
        if (FPos < n && FText[FPos] == u'\n') ++FPos;
      }
      units.push_back(u);
      positions.push_back(static_cast<int64_t>(FPos));
      ++delivered;
    }
    return delivered;
  }

 private:
  std::u16string FText;
  size_t FPos = 0;
};

// One character of UTF-8 at b[at] (at < n), as the codec's UTF-8 set reads it: the bytes it
// takes, or 0 when they are no character (`cut`: the bytes end inside one).
int DecodeUTF8(const uint8_t* b, size_t n, size_t at, uint32_t& cp, bool& cut) {
  cut = false;
  const uint8_t lead = b[at];
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  const TPlUTF8Lead form = ClassifyUTF8Lead(lead);
  // Here cut stays false, so the caller reports an invalid character rather than input that ends
  // too early.
  if (form.Length == 0) return 0;
  const int length = form.Length;
  uint32_t value = form.Value;
  for (int i = 1; i < length; ++i) {
    if (at + static_cast<size_t>(i) >= n) {
      cut = true;
      return 0;
    }
    const uint8_t c = b[at + static_cast<size_t>(i)];
    // The lead byte sets the range of the second byte; later ones run from 0x80 to 0xBF. Each adds
    // six bits: a Value of 3 followed by 0xA9 gives (3 << 6) | 0x29 = 0xE9.
    if (c < (i == 1 ? form.Lowest : 0x80) || c > (i == 1 ? form.Highest : 0xBF)) return 0;
    value = (value << 6) | (c & 0x3F);
  }
  cp = value;
  return length;
}

[[noreturn]] void NoCharacter(bool cut) {
  throw EElXMLEncodingError(cut ? kMsgCodecUnexpectedEof : kMsgInvalidChar);
}

}  // namespace

TElXMLInput::TElXMLInput(const std::u16string& text)
    : FSource(std::make_unique<TextSource>(text)) {}

bool TElXMLInput::Raw(char16_t& u, int64_t& p) {
  // A unit that Pull read ahead comes before anything new from the source, or the order would
  // break.
  if (FHavePending) {
    FHavePending = false;
    u = FPending;
    p = FPendingPos;
    return true;
  }
  return FSource->Next(u, p);
}

// Appends at least one unit, or returns false at the end of the input; Has repeats it until the
// wanted index is buffered.
bool TElXMLInput::Pull() {
  if (FSource->Batched()) return FSource->Fill(FUnits, FPositions) > 0;
  char16_t u;
  int64_t p;
  if (!Raw(u, p)) return false;
  if (u == u'\r') {
    char16_t u2;
    int64_t p2;
    if (Raw(u2, p2)) {
      if (u2 == u'\n') {
        // The single LF takes the position after the pair, so positions still match the raw input.
        p = p2;
      } else {
        // The unit after a lone CR goes back through Raw on the next call, so it is itself checked
        // for CR: CR CR LF becomes two LFs.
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

// Unit i must not have been dropped yet, since i - FBase is unsigned. Units before i keep their
// positions, so PositionBefore(i) still holds after the switch. The pending unit was decoded by
// the old source and has to go with it.
void TElXMLInput::Restart(size_t i, std::unique_ptr<TElXMLCharSource> source) {
  if (FBase + FUnits.size() > i) {
    FUnits.resize(i - FBase);
    FPositions.resize(i - FBase);
  }
  FHavePending = false;
  FSource = std::move(source);
}

// ---- UTF-8 in memory ----

TElXMLUTF8Source::TElXMLUTF8Source(TElXMLCodecPtr codec, std::string_view bytes, int64_t base,
                                   std::string owned)
    : TElXMLCodecSource(std::move(codec)), FOwned(std::move(owned)), FBytes(bytes), FBase(base) {
  // The view must be taken from the member after the move, because moving a short string can
  // relocate its characters.
  if (!FOwned.empty()) FBytes = FOwned;
}

bool TElXMLUTF8Source::Next(char16_t& unit, int64_t& positionAfter) {
  // Unit by unit (line ends as they stand), for a reader that does not take batches.
  if (FLow != 0) {
    unit = FLow;
    positionAfter = FLowAfter;
    FLow = 0;
    return true;
  }
  if (FAt >= FBytes.size()) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(FBytes.data());
  uint32_t cp;
  bool cut;
  const int length = DecodeUTF8(b, FBytes.size(), FAt, cp, cut);
  if (length == 0) NoCharacter(cut);
  const int64_t first = FBase + static_cast<int64_t>(FAt);
  FAt += static_cast<size_t>(length);
  if (cp < 0x10000) {
    unit = static_cast<char16_t>(cp);
    positionAfter = first + length;
    return true;
  }
  // U+1F600 leaves 0xF600 after the subtraction, giving 0xD83D now and 0xDE00 held in FLow for the
  // next call.
  unit = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
  positionAfter = first + 1;
  FLow = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  FLowAfter = first + length;
  return true;
}

size_t TElXMLUTF8Source::Fill(std::u16string& units, std::vector<int64_t>& positions) {
  const auto* b = reinterpret_cast<const uint8_t*>(FBytes.data());
  const size_t n = FBytes.size();
  size_t delivered = 0;
  while (delivered < kBatch && FAt < n) {
    const uint8_t c = b[FAt];
    // ASCII maps to one unit without decoding; CR is left out because it needs a look at the next
    // byte.
    if (c < 0x80 && c != '\r') {
      units.push_back(c);
      positions.push_back(FBase + static_cast<int64_t>(++FAt));
      ++delivered;
      continue;
    }
    uint32_t cp;
    bool cut;
    if (c == '\r') {
      // CR LF and a lone CR become one LF. Bytes after a CR that are no character are reported
      // before the CR is delivered, as when the input is read unit by unit.
      const size_t next = FAt + 1;
      if (next < n && b[next] == '\n') {
        // Moves onto the LF, so the shared increment below steps past the pair, or past the CR
        // alone when no LF follows.
        FAt = next;
      } else if (next < n && DecodeUTF8(b, n, next, cp, cut) == 0) {
        if (delivered > 0) break;
        NoCharacter(cut);
      }
      units.push_back(u'\n');
      positions.push_back(FBase + static_cast<int64_t>(++FAt));
      ++delivered;
      continue;
    }
    const int length = DecodeUTF8(b, n, FAt, cp, cut);
    if (length == 0) {
      // Units already decoded are handed over first. FAt still points at the bad bytes, so the
      // next Fill starts there with nothing delivered and raises the error.
      if (delivered > 0) break;
      NoCharacter(cut);
    }
    const int64_t first = FBase + static_cast<int64_t>(FAt);
    FAt += static_cast<size_t>(length);
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      // Two units; the position after the first is inside the character.
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      positions.push_back(first + 1);
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      // Counts units, not characters, so a pair at the end can take the batch one past kBatch.
      ++delivered;
    }
    positions.push_back(first + length);
    ++delivered;
  }
  return delivered;
}

// ---- bytes read in place ----

int64_t TElXMLByteView::Read(void* buffer, int64_t n) {
  return ReadFromMemory(FBytes.data(), static_cast<int64_t>(FBytes.size()), FPosition, buffer, n);
}

int64_t TElXMLByteView::Write(const void*, int64_t) { throw EElXMLError("The input bytes cannot be written"); }

int64_t TElXMLByteView::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = static_cast<int64_t>(FBytes.size()) + offset; break;
  }
  // A negative result becomes 0, while a position past the end is kept as it is.
  FPosition = std::max<int64_t>(FPosition, 0);
  return FPosition;
}

void TElXMLByteView::SetSize(int64_t) { throw EElXMLError("The input bytes cannot be resized"); }

// Returns null when the codec has no stream or is not UTF-8; the codec is then not moved from and
// the caller can go on using it. On success the new source owns it.
std::unique_ptr<TElXMLCodecSource> MakeBatchedSource(TElXMLCodecPtr& codec) {
  TElStream* stream = codec->Stream();
  if (stream == nullptr || codec->Charset().GetName() != "utf-8") return nullptr;
  const int64_t start = codec->GetPosition();
  std::string_view whole;
  bool borrowed = false;
  if (auto* memory = dynamic_cast<TElMemoryStream*>(stream)) {
    whole = memory->Data();
    borrowed = true;
  } else if (auto* view = dynamic_cast<TElXMLByteView*>(stream)) {
    whole = view->Bytes();
    borrowed = true;
  }
  if (borrowed) {
    // Clamped because substr throws when its start lies past the end; a start beyond the data
    // gives an empty view instead.
    const size_t from = std::min(static_cast<size_t>(std::max<int64_t>(start, 0)), whole.size());
    stream->Seek(0, TSeekOrigin::soEnd);  // read to the end, as the codec would
    // The source views the stream's own memory, so those bytes must stay in place and unchanged
    // while it is in use. Passing start as the base keeps positions relative to the whole stream.
    return std::make_unique<TElXMLUTF8Source>(std::move(codec), whole.substr(from), start);
  }
  std::string owned;
  stream->Seek(start, TSeekOrigin::soBeginning);
  char chunk[65536];
  // Other streams are copied whole into a string the source will own; a count of zero or less ends
  // the loop.
  for (int64_t got; (got = stream->Read(chunk, sizeof chunk)) > 0;) owned.append(chunk, static_cast<size_t>(got));
  if (owned.empty()) return std::make_unique<TElXMLUTF8Source>(std::move(codec), std::string_view(), start);
  return std::make_unique<TElXMLUTF8Source>(std::move(codec), std::string_view(), start, std::move(owned));
}

}  // namespace esocial::engine
