/*
 * Turns the bytes of a stream into UTF-16 units and back through an exchangeable character set,
 * and picks the codec from the first bytes, a given name or an XML declaration. Reading decodes at
 * the position of buffered_ and remembers results in a window indexed by byte position, so callers
 * can step back cheaply. Writing encodes into buffer_, passes that on to buffered_ after each
 * unit, and needs Flush at the end to complete what the set still holds. When the encoding turns
 * out to be another one, the stream moves to a new codec at the same position and the old codec is
 * left without a stream.
 */
#include "XmlCodec.h"

#include "CharsetRegistry.h"
#include "XmlErrors.h"

#include <algorithm>
#include <cctype>

namespace esocial::engine {

namespace {

// The window has one entry per byte position, not per character; positions inside a character stay
// unfilled. A slide moves it by 3840 and keeps the last 256 entries for stepping back.
constexpr int64_t kWindowSize = 4096;
constexpr int64_t kWindowKeep = 256;
constexpr int64_t kWindowSlide = kWindowSize - kWindowKeep;

bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---- TBcXMLCodec ----

// The window is made on the first character decoded (a codec that only writes, or whose bytes
// are decoded elsewhere, never needs it).
TBcXMLCodec::TBcXMLCodec() = default;

// Flush writes to the stream, so a stream that is not owned must outlive the codec.
TBcXMLCodec::~TBcXMLCodec() {
    try {
        Flush();
    } catch (...) {
        // Destruction must not throw; a writer that cares calls Flush itself first.
    }
    // Detach before freeing: buffered_ is destroyed after this body and must not hold a pointer to
    // a freed stream.
    buffered_.SetInner(nullptr);
    owned_.reset();
}

// The set works on this codec's own buffer_ from now on. A new set starts with fresh state, so a
// UTF-7 run or byte order known to the previous one is lost.
void TBcXMLCodec::SetCharset(const std::string& name) {
    charset_ = CreateCharsetByName(name);
    charset_->SetBuffer(&buffer_);
}

std::string TBcXMLCodec::GetEncodingName() { return charset_->GetName(); }

bool TBcXMLCodec::EndOfStream() {
    // The low half of a pair is still to be delivered, even if the bytes are used up.
    if (insideCharacter_ >= 0) return false;
    if (buffered_.AtEnd()) return true;
    // No trial read while writing, because it would clear buffer_ and change the state of the set
    // that the output depends on.
    if (writing_) return false;
    // Bytes that carry no character (a byte-order mark, the "-" closing a UTF-7 run) may be all
    // that is left: the stream then ends here. The character found is kept in the window, so
    // reading it next costs nothing and the set's state stays where reading left it.
    const int64_t p = buffered_.Seek(0, TSeekOrigin::soCurrent);
    if (!window_.empty() && p >= windowStart_ && p < windowStart_ + kWindowSize &&
        window_[static_cast<size_t>(p - windowStart_)].next >= 0)
        return false;
    try {
        ReadChar();
    } catch (const EBcXMLEncodingError& e) {
        // The position stays at the end here, so the next call stops at the AtEnd test.
        if (endsWithoutCharacter_) return true;
        // The read that follows reports the same error (the set's state is not taken back, so
        // decoding the bytes again could give something else).
        pendingError_ = e.Message();
        pendingErrorAt_ = p;
        SetPosition(p);
        return false;
    }
    // Also undoes insideCharacter_, which the trial read sets when it meets a surrogate pair.
    SetPosition(p);
    return false;
}

int64_t TBcXMLCodec::GetPosition() {
    return insideCharacter_ >= 0 ? insideCharacter_ : buffered_.Seek(0, TSeekOrigin::soCurrent);
}

// A position recorded in lowHalves_ means "between the two units of a pair". The stream is then
// placed behind the whole character, while GetPosition goes on reporting the inner position.
void TBcXMLCodec::SetPosition(int64_t position) {
    const auto it = lowHalves_.find(position);
    if (it != lowHalves_.end()) {
        insideCharacter_ = position;
        buffered_.Seek(it->second.next, TSeekOrigin::soBeginning);
        return;
    }
    insideCharacter_ = -1;
    buffered_.Seek(position, TSeekOrigin::soBeginning);
}

int64_t TBcXMLCodec::GetSize() { return buffered_.GetSize(); }

void TBcXMLCodec::SetSize(int64_t size) { buffered_.SetSize(size); }

// Call Flush first if text was written: this method passes on only bytes that are already encoded,
// not a waiting high surrogate or the closing bytes of the set.
void TBcXMLCodec::SetStream(TBcStream* stream) {
    // Must come first, since the next step may free the stream these bytes belong to.
    buffered_.Flush();
    // A different stream replaces an owned one, which is freed; the same one stays owned.
    if (owned_ != nullptr && owned_.get() != stream) owned_.reset();
    stream_ = stream;
    buffered_.SetInner(stream);
    buffer_.Clear();
    lowHalves_.clear();
    insideCharacter_ = -1;
    readStart_ = -1;
    frontier_ = -1;
    endsWithoutCharacter_ = false;
    pendingError_.clear();
    ResetWindow(0);
}

// Ownership is taken last, because the call above frees a previously owned stream. Until then the
// parameter keeps the new one alive.
void TBcXMLCodec::SetStream(std::unique_ptr<TBcStream> stream) {
    TBcStream* raw = stream.get();
    SetStream(raw);
    owned_ = std::move(stream);
}

// Relies on a default WindowEntry having a negative next, which readers take as "nothing known
// here".
void TBcXMLCodec::ResetWindow(int64_t start) {
    windowStart_ = start;
    std::fill(window_.begin(), window_.end(), WindowEntry{});
}

// With the window at 0, position 4100 slides it to 3840 and lands at index 260. From position 4352
// on nothing worth keeping is near, so the window starts afresh at that position.
void TBcXMLCodec::StoreInWindow(int64_t position, char16_t unit, int64_t next) {
    if (window_.empty()) {
        window_.resize(kWindowSize);
        windowStart_ = position;
    } else if (position < windowStart_ || position >= windowStart_ + kWindowSize + kWindowKeep) {
        ResetWindow(position);
    } else if (position >= windowStart_ + kWindowSize) {
        // Slide forward, keeping the last entries.
        std::move(window_.begin() + kWindowSlide, window_.end(), window_.begin());
        std::fill(window_.begin() + kWindowKeep, window_.end(), WindowEntry{});
        windowStart_ += kWindowSlide;
    }
    window_[static_cast<size_t>(position - windowStart_)] = {unit, next};
}

// Never returns. The stream goes back to `at`, so the caller finds the position at the bytes that
// failed.
void TBcXMLCodec::DecodeError(int64_t at, bool atEnd) {
    buffered_.Seek(at, TSeekOrigin::soBeginning);
    frontier_ = -1;  // the set's state after a failed read is no one's
    throw EBcXMLEncodingError(atEnd ? kMsgCodecUnexpectedEof : kMsgInvalidChar);
}

// A set that keeps a state between characters (UTF-7 runs, the mark at the start of UTF-16)
// decodes a position correctly only in the state it had there. Reading continues where the last
// decoding ended, or from a window entry; anywhere else (after a step back past the window, or
// after an error) the bytes from the start of reading are decoded again up to the position.
void TBcXMLCodec::Resynchronize(int64_t position) {
    // Window hits leave the set alone, so frontier_ stays where decoding ended. After decoding to
    // 300 and stepping back to 280, the window serves up to 300 and decoding resumes there without
    // a replay.
    if (position == frontier_ || readStart_ < 0 || position < readStart_) return;
    if (!charset_->KeepsReadingState()) {
        frontier_ = position;
        return;
    }
    // The replay costs time in proportion to the distance from readStart_. It ends because
    // DecodeOne either advances by at least one byte or throws.
    charset_->ResetState();
    int64_t at = readStart_;
    buffered_.Seek(at, TSeekOrigin::soBeginning);
    try {
        while (at < position) DecodeOne(at);
    } catch (const EBcXMLEncodingError&) {
    }
    if (at != position) charset_->ResetState();  // not a boundary: the best there is
    frontier_ = position;
    buffered_.Seek(position, TSeekOrigin::soBeginning);
}

// Decodes one item at the current position and sets consumedTo to the position behind it. The
// result may be kNothing or a single surrogate, which ReadChar sorts out.
TPlCodePoint TBcXMLCodec::DecodeOne(int64_t& consumedTo) {
    const int64_t start = buffered_.Seek(0, TSeekOrigin::soCurrent);
    // buffer_ serves reading and writing alike; clearing it before and after keeps bytes that were
    // read from going out as text.
    buffer_.Clear();
    TPlCodePoint cp = kNoCharacter;
    const int n = charset_->ConvertToUCS(buffered_, cp);
    if (n <= 0) {
        const bool pulledNothing = buffer_.Size() == 0;
        // Both facts must be taken before DecodeError moves the stream back.
        const bool atEnd = buffered_.AtEnd();
        buffer_.Clear();
        // Being at the end is not enough for the end-of-stream message: a bad last byte is
        // reported as an invalid character unless the set says that it ran out of input.
        DecodeError(start, atEnd && (pulledNothing || charset_->FailedAtEndOfStream()));
    }
    // Bytes the set looked at but did not use go back to the stream.
    consumedTo = start + n;
    frontier_ = consumedTo;
    buffered_.Seek(consumedTo, TSeekOrigin::soBeginning);
    buffer_.Clear();
    return cp;
}

// Delivers one UTF-16 unit, from the remembered low half, the window or the set, in that order. A
// character above U+FFFF takes two calls.
char16_t TBcXMLCodec::ReadChar() {
    // The replay in Resynchronize starts here. A mark skipped by SetPosition before the first read
    // therefore stays outside it.
    if (readStart_ < 0) readStart_ = buffered_.Seek(0, TSeekOrigin::soCurrent);
    if (!pendingError_.empty()) {
        std::string message;
        // Swapping empties the member, so the error is reported once, and is dropped if the caller
        // has moved elsewhere.
        message.swap(pendingError_);
        if (pendingErrorAt_ == GetPosition()) throw EBcXMLEncodingError(message);
    }
    endsWithoutCharacter_ = false;
    if (insideCharacter_ >= 0) {
        const auto it = lowHalves_.find(insideCharacter_);
        insideCharacter_ = -1;
        if (it != lowHalves_.end()) {
            buffered_.Seek(it->second.next, TSeekOrigin::soBeginning);
            return it->second.unit;
        }
    }
    // Bytes without a character before the one read are part of it: it is found again from the
    // position where reading began.
    const int64_t first = buffered_.Seek(0, TSeekOrigin::soCurrent);
    // Repeats only after bytes without a character. `first` keeps the starting position while p
    // moves on.
    for (;;) {
        const int64_t p = buffered_.Seek(0, TSeekOrigin::soCurrent);
        if (!window_.empty() && p >= windowStart_ && p < windowStart_ + kWindowSize) {
            const WindowEntry& e = window_[static_cast<size_t>(p - windowStart_)];
            if (e.next >= 0) {
                buffered_.Seek(e.next, TSeekOrigin::soBeginning);
                // A high unit from the window needs its partner announced again, or the next call
                // would skip the low half.
                if (IsHigh(e.unit) && lowHalves_.count(p + 1) != 0) insideCharacter_ = p + 1;
                return e.unit;
            }
        }
        Resynchronize(p);
        int64_t end = p;
        TPlCodePoint cp = DecodeOne(end);
        if (cp == kNothing) {  // a byte-order mark: no character
            // Tells EndOfStream that nothing but such bytes was left, which is an ordinary end and
            // not a damaged stream.
            if (buffered_.AtEnd()) {
                endsWithoutCharacter_ = true;
                throw EBcXMLEncodingError(kMsgCodecUnexpectedEof);
            }
            continue;
        }
        if (IsHigh(cp)) {
            // A set that delivers UTF-16 units (UTF-7): the low unit must follow.
            int64_t end2 = end;
            const TPlCodePoint low = DecodeOne(end2);
            if (!IsLow(low)) DecodeError(p, false);
            // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600; the code below splits it into
            // the same two units again.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            end = end2;
        } else if (IsLow(cp) || cp > 0x10FFFF) {
            DecodeError(p, false);
        }
        if (cp < 0x10000) {
            StoreInWindow(p, static_cast<char16_t>(cp), end);
            // With a UTF-16 mark at 0 and "A" at 2, the entry is stored for 2 and for 0, both
            // leading to 4, so reading again from 0 gives "A" straight away.
            if (first != p) StoreInWindow(first, static_cast<char16_t>(cp), end);
            return static_cast<char16_t>(cp);
        }
        // Two units; the low one is found at the position just inside the character.
        if (end - first < 2) DecodeError(p, false);
        const uint32_t v = cp - 0x10000;
        const auto high = static_cast<char16_t>(0xD800 + (v >> 10));
        const auto low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        // These entries stay until SetStream, so a low half is found even after the window has
        // moved on.
        lowHalves_[first + 1] = {low, end};
        insideCharacter_ = first + 1;
        StoreInWindow(first, high, end);
        return high;
    }
}

void TBcXMLCodec::WriteCodePoint(TPlCodePoint cp) {
    if (charset_->ConvertFromUCS(cp) < 0) charset_->WriteDefaultCharacter();
}

// A high surrogate produces no bytes until the next unit or Flush decides what becomes of it.
void TBcXMLCodec::WriteChar(char16_t unit) {
    writing_ = true;
    if (pendingHigh_ != 0) {
        const char16_t high = pendingHigh_;
        pendingHigh_ = 0;
        if (IsLow(unit)) {
            WriteCodePoint(0x10000 + ((static_cast<uint32_t>(high) - 0xD800) << 10) + (unit - 0xDC00u));
            buffer_.FlushTo(buffered_);
            return;
        }
        // Only the high unit is replaced; the current one is still handled below and may itself be
        // a high surrogate that waits.
        charset_->WriteDefaultCharacter();  // a high surrogate without its partner
    }
    if (IsHigh(unit)) {
        pendingHigh_ = unit;
    } else if (IsLow(unit)) {
        charset_->WriteDefaultCharacter();
    } else {
        WriteCodePoint(unit);
    }
    buffer_.FlushTo(buffered_);
}

// A pair may be split between two calls, since the waiting high unit is kept in the codec.
void TBcXMLCodec::WriteString(std::u16string_view text) {
    for (char16_t u : text) WriteChar(u);
}

// The state is reset before the mark and header, so both are encoded from the initial state of the
// set.
void TBcXMLCodec::WriteStart() {
    writing_ = true;
    buffer_.Clear();
    charset_->ResetState();
    if (writeBOM_) charset_->WriteByteOrderMark();
    charset_->WriteHeader();
    buffer_.FlushTo(buffered_);
}

void TBcXMLCodec::Flush() {
    // charset_ is null until SetCharset has run. A codec that only reads must not write closing
    // bytes into its stream.
    if (charset_ != nullptr && writing_) {
        if (pendingHigh_ != 0) {
            pendingHigh_ = 0;
            charset_->WriteDefaultCharacter();
        }
        // Closes what the set has open, such as a UTF-7 run. Those bytes land in buffer_, so both
        // flushes have to follow.
        charset_->WriteFinish();
        buffer_.FlushTo(buffered_);
    }
    buffered_.Flush();
}

// The position taken is that of buffered_, just behind the last character decoded. The target
// continues there with its own set in its initial state.
void TransferCodecStream(TBcXMLCodec& source, TBcXMLCodec& target) {
    source.buffered_.Flush();
    const int64_t position = source.buffered_.Seek(0, TSeekOrigin::soCurrent);
    TBcStream* stream = source.stream_;
    // Taken out first, because SetStream(nullptr) would free an owned stream.
    std::unique_ptr<TBcStream> owned = std::move(source.owned_);
    // The cast selects the raw-pointer overload; a bare nullptr fits both.
    source.SetStream(static_cast<TBcStream*>(nullptr));
    if (owned != nullptr)
        target.SetStream(std::move(owned));
    else
        target.SetStream(stream);
    target.buffered_.Seek(position, TSeekOrigin::soBeginning);
}

// ---- subclasses ----

TBcXML8BitCodec::TBcXML8BitCodec(const std::string& charsetName) {
    SetCharset(charsetName.empty() ? GetSystemCharsetName() : charsetName);
}

TBcXMLUTF8Codec::TBcXMLUTF8Codec() { SetCharset("utf-8"); }

TBcXMLUnicodeCodec::TBcXMLUnicodeCodec(bool bigEndian) : bigEndian_(bigEndian) {
    SetCharset(bigEndian ? "utf-16be" : "utf-16");
}

void TBcXMLUnicodeCodec::SetBigEndian(bool bigEndian) {
    // Keeps the set and its reading state when nothing changes; otherwise a new set is created.
    if (bigEndian == bigEndian_) return;
    bigEndian_ = bigEndian;
    SetCharset(bigEndian ? "utf-16be" : "utf-16");
}

TBcXMLUTF32Codec::TBcXMLUTF32Codec(bool bigEndian) { SetCharset(bigEndian ? "utf-32be" : "utf-32"); }

TBcXMLStringCodec::TBcXMLStringCodec() { SetCharset("utf-16"); }

// length_ is the logical length. text_ can be longer, because WriteChar grows it ahead of need.
void TBcXMLStringCodec::SetText(std::u16string text) {
    text_ = std::move(text);
    length_ = static_cast<int64_t>(text_.size());
}

std::u16string TBcXMLStringCodec::GetText() const {
    return text_.substr(0, static_cast<size_t>(std::clamp<int64_t>(length_, 0, static_cast<int64_t>(text_.size()))));
}

// Shrinking only lowers length_; growing beyond text_ adds zero units.
void TBcXMLStringCodec::SetSize(int64_t size) {
    length_ = std::max<int64_t>(size, 0);
    if (length_ > static_cast<int64_t>(text_.size())) text_.resize(static_cast<size_t>(length_));
}

// Positions count units here, not bytes, and surrogates are handed out singly without a pairing
// check.
char16_t TBcXMLStringCodec::ReadChar() {
    if (position_ < 0 || position_ >= length_) throw EBcXMLEncodingError(kMsgStringCodecUnexpectedEof);
    return text_[static_cast<size_t>(position_++)];
}

void TBcXMLStringCodec::WriteChar(char16_t unit) {
    if (position_ < 0) return;
    if (position_ >= static_cast<int64_t>(text_.size())) {
        // Doubling keeps long runs of writes cheap: 1024, 2048, 4096. If the position lies further
        // out, it decides: with 1024 units and position 5000, text_ grows to 5001.
        const int64_t grown = text_.empty() ? 1024 : static_cast<int64_t>(text_.size()) * 2;
        text_.resize(static_cast<size_t>(std::max(grown, position_ + 1)));
    }
    text_[static_cast<size_t>(position_++)] = unit;
    // The text ends behind the last unit written, so writing after a step back cuts off what
    // followed.
    length_ = position_;
}

// ---- codec choice ----

namespace {

// skip is the length of the byte-order mark. It is 0 when "<?" was recognised, as those characters
// must still be read.
struct Choice {
    TBcXMLCodecPtr codec;
    int skip = 0;
};

// Marks come first, then "<?" in UTF-16, and encodingName counts only if neither is found. FF FE
// 00 00 has to be tested before FF FE, or UTF-32 would be taken for UTF-16.
Choice ChooseCodec(const uint8_t* b, int64_t got, const std::string& encodingName) {
    auto has = [&](std::initializer_list<int> bytes) {
        // Keeps a stream shorter than the pattern from matching the zeros that fill the rest of
        // the array.
        if (got < static_cast<int64_t>(bytes.size())) return false;
        int i = 0;
        for (int v : bytes)
            if (b[i++] != v) return false;
        return true;
    };
    Choice c;
    auto byMark = [&](TBcXMLCodecPtr codec, int skip, TBcXMLCodecOrigin origin) {
        c.codec = std::move(codec);
        c.skip = skip;
        c.codec->SetOrigin(origin);
    };
    if (has({0xFF, 0xFE, 0x00, 0x00}))
        byMark(std::make_unique<TBcXMLUTF32Codec>(false), 4, TBcXMLCodecOrigin::ByteOrderMark);
    else if (has({0x00, 0x00, 0xFE, 0xFF}))
        byMark(std::make_unique<TBcXMLUTF32Codec>(true), 4, TBcXMLCodecOrigin::ByteOrderMark);
    else if (has({0xFE, 0xFF}))
        byMark(std::make_unique<TBcXMLUnicodeCodec>(true), 2, TBcXMLCodecOrigin::ByteOrderMark);
    else if (has({0xFF, 0xFE}))
        byMark(std::make_unique<TBcXMLUnicodeCodec>(false), 2, TBcXMLCodecOrigin::ByteOrderMark);
    else if (has({0xEF, 0xBB, 0xBF}))
        byMark(std::make_unique<TBcXMLUTF8Codec>(), 3, TBcXMLCodecOrigin::ByteOrderMark);
    else if (has({0x00, 0x3C, 0x00, 0x3F}))
        byMark(std::make_unique<TBcXMLUnicodeCodec>(true), 0, TBcXMLCodecOrigin::Pattern);
    else if (has({0x3C, 0x00, 0x3F, 0x00}))
        byMark(std::make_unique<TBcXMLUnicodeCodec>(false), 0, TBcXMLCodecOrigin::Pattern);
    else {
        const std::string lower = Lower(encodingName);
        if (lower == "utf-8" || lower == "utf8")
            c.codec = std::make_unique<TBcXMLUTF8Codec>();
        else
            c.codec = std::make_unique<TBcXML8BitCodec>(lower);
    }
    return c;
}

// Looks at up to four bytes from the current position, which need not be 0, and puts the stream
// back.
Choice ChooseForStream(TBcStream& stream, const std::string& encodingName) {
    uint8_t head[4] = {0, 0, 0, 0};
    const int64_t start = stream.Seek(0, TSeekOrigin::soCurrent);
    const int64_t got = stream.Read(head, 4);
    stream.Seek(start, TSeekOrigin::soBeginning);
    return ChooseCodec(head, got, encodingName);
}

}  // namespace

TBcXMLCodecPtr CreateCodecForStream(TBcStream& stream, const std::string& encodingName) {
    Choice c = ChooseForStream(stream, encodingName);
    c.codec->SetStream(&stream);
    c.codec->SetPosition(c.codec->GetPosition() + c.skip);
    // The codec is a member of a local object, which a return statement does not move by itself.
    return std::move(c.codec);
}

TBcXMLCodecPtr CreateCodecForStream(std::unique_ptr<TBcStream> stream, const std::string& encodingName) {
    Choice c = ChooseForStream(*stream, encodingName);
    c.codec->SetStream(std::move(stream));
    c.codec->SetPosition(c.codec->GetPosition() + c.skip);
    return std::move(c.codec);
}

TBcXMLCodecPtr CreateCodecForCodecStream(TBcXMLCodec& source, const std::string& encodingName) {
    const int64_t start = source.GetPosition();
    uint8_t head[4] = {0, 0, 0, 0};
    int64_t got = 0;
    if (TBcStream* s = source.Stream()) {
        // Brings written text into the stream before its bytes are read directly, past the buffer
        // of the source.
        source.Flush();
        const int64_t saved = s->Seek(0, TSeekOrigin::soCurrent);
        s->Seek(start, TSeekOrigin::soBeginning);
        got = s->Read(head, 4);
        // The source still expects its stream where it left it.
        s->Seek(saved, TSeekOrigin::soBeginning);
    }
    Choice c = ChooseCodec(head, got, encodingName);
    TransferCodecStream(source, *c.codec);
    // Replaces the position carried over by the transfer, which lies behind a pair if the source
    // stood inside one.
    c.codec->SetPosition(start + c.skip);
    return std::move(c.codec);
}

// Plain "utf-16" means little-endian here. Other names, including UTF-32 and UTF-7, go to the
// general codec, which takes the system set for an empty name.
TBcXMLCodecPtr CreateCodecForEncoding(const std::string& encodingName) {
    const std::string lower = Lower(encodingName);
    if (lower == "utf-8" || lower == "utf8") return std::make_unique<TBcXMLUTF8Codec>();
    if (lower == "utf-16" || lower == "utf-16le" || lower == "utf16" || lower == "utf16le")
        return std::make_unique<TBcXMLUnicodeCodec>(false);
    if (lower == "utf-16be" || lower == "utf16be") return std::make_unique<TBcXMLUnicodeCodec>(true);
    return std::make_unique<TBcXML8BitCodec>(encodingName);
}

// Null means that the current codec stays in use. Otherwise the result has taken over the stream
// and reading must go on with it.
TBcXMLCodecPtr SwitchCodecForDeclaration(TBcXMLCodec& current, const std::string& declaredEncoding) {
    const std::string declared = Upper(declaredEncoding);
    // An unknown name becomes empty and so contradicts any byte-order mark.
    const std::string canonical = IsKnownCharsetName(declaredEncoding) ? GetCanonicalCharsetName(declaredEncoding) : "";
    const std::string mine = current.Charset().GetName();
    if (current.Origin() == TBcXMLCodecOrigin::ByteOrderMark) {
        bool same = false;
        if (mine == "utf-8") same = canonical == "utf-8";
        if (mine == "utf-16") same = canonical == "utf-16";
        // After FE FF the declaration "UTF-16" is accepted, since the mark supplies the byte
        // order, while "utf-16LE" is refused.
        if (mine == "utf-16BE") same = canonical == "utf-16BE" || declared == "UTF-16";
        if (mine == "utf-32") same = canonical == "utf-32";
        if (mine == "utf-32BE") same = canonical == "utf-32BE" || declared == "UTF-32";
        if (!same)
            throw EBcXMLEncodingError("Encoding \"" + declaredEncoding + "\" contradicts the byte-order mark");
        return nullptr;
    }
    if (current.Origin() == TBcXMLCodecOrigin::Pattern && (canonical == "utf-16" || canonical == "utf-16BE"))
        return nullptr;  // UTF-16 found from "<?" already, in the right byte order
    // Created before the transfer, so that if this throws, the current codec still has its stream.
    TBcXMLCodecPtr codec = CreateCodecForEncoding(declaredEncoding);
    TransferCodecStream(current, *codec);
    return codec;
}

}  // namespace esocial::engine
