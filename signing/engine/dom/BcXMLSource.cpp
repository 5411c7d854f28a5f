#include "BcXMLSource.h"
#include "BcXMLDOM.h"
#include "ByteRelay.h"
#include "SpareBuffer.h"

#include "UnicodeCharsets.h"
#include "XmlErrors.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace esocial::engine {

namespace {

// A text given as UTF-16 units; positions count units.
class TextSource : public TBcXMLCharSource {
 public:
  TextSource(const std::u16string& text, bool keepLineEnds) : FText(text), FKeepLineEnds(keepLineEnds) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FPos >= FText.size()) return false;
    unit = FText[FPos++];
    positionAfter = static_cast<int64_t>(FPos);
    return true;
  }
  bool Batched() const override { return true; }
  size_t Fill(std::u16string& units, TBcXMLPositionMarks& marks, size_t base) override {
    const size_t n = FText.size();
    const size_t first = units.size();
    const size_t end = std::min(n, FPos + kBatch);
    // Units are copied as they are; only a CR changes (and, before an LF, takes two units).
    for (size_t from = FPos; FPos < end;) {
      const char16_t* cr = FKeepLineEnds ? FText.data() + end : std::find(FText.data() + FPos, FText.data() + end, u'\r');
      const size_t at = static_cast<size_t>(cr - FText.data());
      units.append(FText, from, at - from);
      FPos = at;
      if (at == end) break;
      // CR LF and a lone CR become one LF.
      units.push_back(u'\n');
      if (++FPos < n && FText[FPos] == u'\n') {
        ++FPos;
        marks.push_back({base + units.size() - 1, static_cast<int64_t>(FPos)});
      }
      from = FPos;
    }
    return units.size() - first;
  }

 private:
  std::u16string FText;
  bool FKeepLineEnds;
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
  if (form.Length == 0) return 0;
  const int length = form.Length;
  uint32_t value = form.Value;
  for (int i = 1; i < length; ++i) {
    if (at + static_cast<size_t>(i) >= n) {
      cut = true;
      return 0;
    }
    const uint8_t c = b[at + static_cast<size_t>(i)];
    if (c < (i == 1 ? form.Lowest : 0x80) || c > (i == 1 ? form.Highest : 0xBF)) return 0;
    value = (value << 6) | (c & 0x3F);
  }
  cp = value;
  return length;
}

[[noreturn]] void NoCharacter(bool cut) {
  throw EBcXMLEncodingError(cut ? kMsgCodecUnexpectedEof : kMsgInvalidChar);
}

}  // namespace

TBcXMLInput::TBcXMLInput(const std::u16string& text, bool keepLineEnds)
    : FSource(std::make_unique<TextSource>(text, keepLineEnds)) {}

namespace {

// An input holds about kDropAt units and a batch or two between releases, and its buffers grow by
// doubling: buffers of up to 1 MB each are kept for the next input.
constexpr size_t kSpareBytes = size_t{1} << 20;
constexpr size_t kSpareUnits = kSpareBytes / sizeof(char16_t);
constexpr size_t kSpareMarks = kSpareBytes / sizeof(TBcXMLPositionMark);
static_assert(kSpareUnits >= 4 * (TBcXMLInput::kDropAt + TBcXMLCharSource::kBatch), "room for an input's units");

struct SpareBuffers {
  std::u16string Units;
  TBcXMLPositionMarks Marks;
};

SpareBuffers& Spare() {
  thread_local SpareBuffers spare;
  return spare;
}

}  // namespace

struct TBcXMLLentReadingMemory::Memory : SpareBuffers {};

namespace {

// Swaps the kept buffers of the calling thread with `other`.
void SwapSpare(SpareBuffers& other) {
  SpareBuffers& spare = Spare();
  spare.Units.swap(other.Units);
  spare.Marks.swap(other.Marks);
}

}  // namespace

TBcXMLLentReadingMemory::TBcXMLLentReadingMemory() : FMemory(std::make_unique<Memory>()) { SwapSpare(*FMemory); }

TBcXMLLentReadingMemory::~TBcXMLLentReadingMemory() { SwapSpare(*FMemory); }

void TBcXMLLentReadingMemory::Borrow() { SwapSpare(*FMemory); }

void TBcXMLLentReadingMemory::GiveBack() { SwapSpare(*FMemory); }

void TBcXMLInput::TakeSpare() {
  SpareBuffers& spare = Spare();
  esocial::engine::TakeSpare(FUnits, spare.Units);
  esocial::engine::TakeSpare(FMarks, spare.Marks);
}

TBcXMLInput::~TBcXMLInput() {
  SpareBuffers& spare = Spare();
  KeepSpare(FUnits, spare.Units, kSpareUnits);
  KeepSpare(FMarks, spare.Marks, kSpareMarks);
}

bool TBcXMLInput::Raw(char16_t& u, int64_t& p) {
  if (FHavePending) {
    FHavePending = false;
    u = FPending;
    p = FPendingPos;
    return true;
  }
  return FSource->Next(u, p);
}

bool TBcXMLInput::Pull() {
  if (FSource->Batched()) {
    const size_t before = FUnits.size();
    if (FSource->Fill(FUnits, FMarks, FBase) == 0) return false;
    const size_t last = FBase + FUnits.size() - 1;
    // Counted on from the last mark of this batch, or from where the batch began.
    if (!FMarks.empty() && FMarks.back().Index >= FBase + before)
      FEndPosition = FMarks.back().After + static_cast<int64_t>(last - FMarks.back().Index);
    else
      FEndPosition += static_cast<int64_t>(FUnits.size() - before);
    return true;
  }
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
  if (p != FEndPosition + 1) FMarks.push_back({FBase + FUnits.size() - 1, p});
  FEndPosition = p;
  return true;
}

TBcXMLPositionMarks::iterator TBcXMLInput::FirstMarkFrom(size_t index) {
  return std::lower_bound(FMarks.begin(), FMarks.end(), index,
                          [](const TBcXMLPositionMark& m, size_t i) { return m.Index < i; });
}

int64_t TBcXMLInput::Counted(size_t i) const {
  // The last mark at or before i; without one, counted on from the last dropped unit.
  auto after = std::upper_bound(FMarks.begin(), FMarks.end(), i,
                                [](size_t v, const TBcXMLPositionMark& m) { return v < m.Index; });
  if (after == FMarks.begin()) return FLastDropped + static_cast<int64_t>(i + 1 - FBase);
  --after;
  return after->After + static_cast<int64_t>(i - after->Index);
}

void TBcXMLInput::Restart(size_t i, std::unique_ptr<TBcXMLCharSource> source) {
  if (FBase + FUnits.size() > i) {
    FUnits.resize(i - FBase);
    FMarks.erase(FirstMarkFrom(i), FMarks.end());
    FEndPosition = i == FBase ? FLastDropped : Counted(i - 1);
  }
  FHavePending = false;
  FSource = std::move(source);
}

// ---- UTF-8 in memory ----

TBcXMLUTF8Source::TBcXMLUTF8Source(TBcXMLCodecPtr codec, std::string_view bytes, int64_t base,
                                   std::string owned)
    : TBcXMLCodecSource(std::move(codec)), FOwned(std::move(owned)), FBytes(bytes), FBase(base) {
  if (!FOwned.empty()) FBytes = FOwned;
}

TBcXMLUTF8Source::TBcXMLUTF8Source(TBcXMLCodecPtr codec, TBcByteRelay& relay, int64_t start)
    : TBcXMLCodecSource(std::move(codec)), FRelay(&relay), FBase(0), FAt(static_cast<size_t>(std::max<int64_t>(start, 0))) {}

namespace {

// Where the last whole character of `bytes` ends: a lead byte among the last three whose
// character goes on past the end starts what is cut off. A CR at the end is held back too, until
// the next byte tells whether it ends the line alone or with an LF.
size_t WholeCharactersEnd(std::string_view bytes) {
  const size_t n = bytes.size();
  if (n > 0 && bytes[n - 1] == '\r') return n - 1;
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<uint8_t>(bytes[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const int length = c < 0x80 ? 1 : ClassifyUTF8Lead(c).Length;
    return length > static_cast<int>(back) ? n - back : n;
  }
  return n;
}

}  // namespace

bool TBcXMLUTF8Source::Hold() {
  for (size_t from = FAt;;) {
    bool closed = false;
    const std::string_view view = FRelay->BeginRead(from, closed);
    const size_t whole = closed ? view.size() : WholeCharactersEnd(view);
    if (whole > FAt || closed) {
      FBytes = view.substr(0, whole);
      if (FAt < FBytes.size()) return true;
      Release();
      return false;
    }
    // Only part of a character has arrived past FAt: wait for the rest.
    FRelay->EndRead();
    from = view.size();
  }
}

void TBcXMLUTF8Source::Release() {
  FBytes = {};
  FRelay->EndRead();
}

// Lets go of the relay's bytes when the decoding that held them ends, however it ends.
struct TBcXMLUTF8Source::Holding {
  TBcXMLUTF8Source& source;
  ~Holding() { source.Release(); }
};

bool TBcXMLUTF8Source::Next(char16_t& unit, int64_t& positionAfter) {
  if (FRelay == nullptr || FLow != 0) return NextHeld(unit, positionAfter);
  if (!Hold()) return false;
  const Holding held{*this};
  return NextHeld(unit, positionAfter);
}

size_t TBcXMLUTF8Source::Fill(std::u16string& units, TBcXMLPositionMarks& marks, size_t base) {
  if (FRelay == nullptr) return FillHeld(units, marks, base);
  if (!Hold()) return 0;
  const Holding held{*this};
  return FillHeld(units, marks, base);
}

bool TBcXMLUTF8Source::NextHeld(char16_t& unit, int64_t& positionAfter) {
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
  unit = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
  positionAfter = first + 1;
  FLow = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  FLowAfter = first + length;
  return true;
}

size_t TBcXMLUTF8Source::FillHeld(std::u16string& units, TBcXMLPositionMarks& marks, size_t base) {
  const auto* b = reinterpret_cast<const uint8_t*>(FBytes.data());
  const size_t n = FBytes.size();
  const size_t first = units.size();
  // The batch is decoded straight into room made for it at once (a surrogate pair may pass the
  // batch's end by one unit); whatever way this ends, the units keep only what was decoded.
  units.resize(first + kBatch + 1);
  char16_t* const start = units.data();
  char16_t* out = start + first;
  char16_t* const limit = out + kBatch;
  struct Settle {
    std::u16string& units;
    const char16_t* start;
    char16_t*& out;
    ~Settle() { units.resize(static_cast<size_t>(out - start)); }
  } settle{units, start, out};
  auto mark = [&](int64_t after) { marks.push_back({base + static_cast<size_t>(out - start) - 1, after}); };
  while (out < limit && FAt < n) {
    // A run of ASCII other than CR: one unit and one byte each.
    const size_t room = std::min(n - FAt, static_cast<size_t>(limit - out));
    const uint8_t* from = b + FAt;
    size_t k = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, widened and stored whole; only those before the first byte that
    // ends the run count.
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    while (k + 16 <= room) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(v, zero));
      const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, cr))));
      if (stop != 0) {
        k += static_cast<size_t>(__builtin_ctz(stop));  // the loop below stops at once there
        break;
      }
      k += 16;
    }
#endif
    while (k < room && from[k] < 0x80 && from[k] != '\r') {
      out[k] = from[k];
      ++k;
    }
    FAt += k;
    out += k;
    if (k == room) continue;
    const uint8_t c = b[FAt];
    uint32_t cp;
    bool cut;
    if (c == '\r') {
      // CR LF and a lone CR become one LF. Bytes after a CR that are no character are reported
      // before the CR is delivered, as when the input is read unit by unit.
      const size_t next = FAt + 1;
      const bool pair = next < n && b[next] == '\n';
      if (!pair && next < n && DecodeUTF8(b, n, next, cp, cut) == 0) {
        if (out > start + first) break;
        NoCharacter(cut);
      }
      *out++ = u'\n';
      FAt = pair ? next + 1 : next;
      if (pair) mark(FBase + static_cast<int64_t>(FAt));
      continue;
    }
    // Two-byte characters (Latin accents, the common case past ASCII) without the general decoder.
    if (c >= 0xC2 && c <= 0xDF && FAt + 1 < n && (b[FAt + 1] & 0xC0) == 0x80) {
      *out++ = static_cast<char16_t>(((c & 0x1F) << 6) | (b[FAt + 1] & 0x3F));
      FAt += 2;
      mark(FBase + static_cast<int64_t>(FAt));
      continue;
    }
    const int length = DecodeUTF8(b, n, FAt, cp, cut);
    if (length == 0) {
      if (out > start + first) break;
      NoCharacter(cut);
    }
    const int64_t firstByte = FBase + static_cast<int64_t>(FAt);
    FAt += static_cast<size_t>(length);
    if (cp < 0x10000) {
      *out++ = static_cast<char16_t>(cp);
    } else {
      // Two units; the first ends one byte into the character.
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    mark(firstByte + length);
  }
  return static_cast<size_t>(out - (start + first));
}

// ---- bytes read in place ----

int64_t TBcXMLByteView::Read(void* buffer, int64_t n) {
  return ReadFromMemory(FBytes.data(), static_cast<int64_t>(FBytes.size()), FPosition, buffer, n);
}

int64_t TBcXMLByteView::Write(const void*, int64_t) { throw EBcXMLError("The input bytes cannot be written"); }

int64_t TBcXMLByteView::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = static_cast<int64_t>(FBytes.size()) + offset; break;
  }
  FPosition = std::max<int64_t>(FPosition, 0);
  return FPosition;
}

void TBcXMLByteView::SetSize(int64_t) { throw EBcXMLError("The input bytes cannot be resized"); }

std::unique_ptr<TBcXMLCodecSource> MakeBatchedSource(TBcXMLCodecPtr& codec) {
  TBcStream* stream = codec->Stream();
  if (stream == nullptr || codec->Charset().GetName() != "utf-8") return nullptr;
  const int64_t start = codec->GetPosition();
  std::string_view whole;
  bool borrowed = false;
  if (auto* memory = dynamic_cast<TBcMemoryStream*>(stream)) {
    whole = memory->Data();
    borrowed = true;
  } else if (auto* view = dynamic_cast<TBcXMLByteView*>(stream)) {
    whole = view->Bytes();
    borrowed = true;
  }
  if (TBcByteRelay* relay = TBcByteRelay::OfOutput(*stream))
    return std::make_unique<TBcXMLUTF8Source>(std::move(codec), *relay, start);
  if (borrowed) {
    const size_t from = std::min(static_cast<size_t>(std::max<int64_t>(start, 0)), whole.size());
    stream->Seek(0, TSeekOrigin::soEnd);  // read to the end, as the codec would
    return std::make_unique<TBcXMLUTF8Source>(std::move(codec), whole.substr(from), start);
  }
  std::string owned;
  stream->Seek(start, TSeekOrigin::soBeginning);
  char chunk[65536];
  for (int64_t got; (got = stream->Read(chunk, sizeof chunk)) > 0;) owned.append(chunk, static_cast<size_t>(got));
  if (owned.empty()) return std::make_unique<TBcXMLUTF8Source>(std::move(codec), std::string_view(), start);
  return std::make_unique<TBcXMLUTF8Source>(std::move(codec), std::string_view(), start, std::move(owned));
}

}  // namespace esocial::engine
