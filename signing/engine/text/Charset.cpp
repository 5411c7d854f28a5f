/*
 * Buffers bytes between streams and character set conversions, and gives the base character set
 * its shared behaviour. In the buffer `position_` is the cursor and `size_` the end of the valid
 * bytes, while the vector may be longer than both. Reading serves buffered bytes first and then
 * pulls single bytes from the stream, keeping them so that a failed attempt can step back. Writing
 * puts bytes at the cursor until FlushTo sends them on.
 */
#include "Charset.h"

#include "XmlErrors.h"

#include <algorithm>
#include <cstring>

namespace esocial::engine {

// ---- conversion buffer ----

void TPlConvBuffer::Compact() {
    if (position_ >= size_) {
        size_ = 0;
    } else if (position_ > 0) {
        // Drops what lies before the cursor: with position 3 and size 5 the two unread bytes move
        // to the front and size becomes 2. The ranges may overlap, hence memmove. Bytes dropped
        // here can no longer be ungot.
        std::memmove(data_.data(), data_.data() + position_, static_cast<size_t>(size_ - position_));
        size_ -= position_;
    }
    position_ = 0;
}

bool TPlConvBuffer::MatchBytes(TBcStream& stream, const std::vector<uint8_t>& bytes, int shift) {
    if (bytes.empty()) return false;
    const auto need = static_cast<int64_t>(bytes.size());
    while (size_ - position_ < need) {
        uint8_t b = 0;
        // Bytes read here stay in the buffer when the match fails, so another pattern can be tried
        // or GetByte can return them.
        if (stream.Read(&b, 1) != 1) break;
        Append(b);
    }
    if (size_ - position_ < need) return false;
    // The shifted value is cut to eight bits, so 0xF0 with shift 0x20 is compared as 0x10.
    for (int64_t i = 0; i < need; ++i)
        if (data_[static_cast<size_t>(position_ + i)] != static_cast<uint8_t>(bytes[static_cast<size_t>(i)] + shift))
            return false;
    position_ += need;
    return true;
}

uint8_t TPlConvBuffer::GetByte(TBcStream& stream, bool& ok) {
    if (position_ < size_) {
        ok = true;
        return data_[static_cast<size_t>(position_++)];
    }
    uint8_t b = 0;
    if (stream.Read(&b, 1) != 1) {
        ok = false;
        return 0;
    }
    Append(b);
    ++position_;
    ok = true;
    return b;
}

void TPlConvBuffer::Append(uint8_t b) {
    // Grows to twice the needed length, at least 16: the 17th byte makes it 34.
    if (static_cast<int64_t>(data_.size()) < size_ + 1) data_.resize(static_cast<size_t>(std::max<int64_t>(16, (size_ + 1) * 2)));
    data_[static_cast<size_t>(size_++)] = b;
}

uint16_t TPlConvBuffer::GetWord(TBcStream& stream, bool& ok) {
    const uint8_t lo = GetByte(stream, ok);
    if (!ok) return 0;
    const uint8_t hi = GetByte(stream, ok);
    if (!ok) {
        // Puts the low byte back, so a lone last byte remains unread instead of being lost.
        UngetByte();
        return 0;
    }
    // Low byte first: 0x34 then 0x12 gives 0x1234.
    return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t TPlConvBuffer::GetLong(TBcStream& stream, bool& ok) {
    const uint16_t lo = GetWord(stream, ok);
    if (!ok) return 0;
    const uint16_t hi = GetWord(stream, ok);
    if (!ok) {
        // GetWord has already put back its own odd byte, so these two return the cursor to where
        // the call began.
        UngetBytes(2);
        return 0;
    }
    return static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16);
}

void TPlConvBuffer::ReplaceLastByte(uint8_t byte) {
    if (position_ == 0) return;
    --position_;
    data_[static_cast<size_t>(position_)] = byte;
}

void TPlConvBuffer::UngetBytes(int64_t n) { position_ = std::max<int64_t>(0, position_ - n); }

void TPlConvBuffer::FlushTo(TBcStream& stream) {
    // Only bytes before the cursor are written; those after it are discarded by the reset.
    if (size_ > 0 && position_ > 0) stream.Write(data_.data(), position_);
    position_ = size_ = 0;
}

void TPlConvBuffer::Put(const uint8_t* bytes, int64_t n) {
    if (n <= 0) return;
    if (static_cast<int64_t>(data_.size()) < position_ + n)
        data_.resize(static_cast<size_t>(std::max<int64_t>(16, (position_ + n) * 2)));
    std::memcpy(data_.data() + position_, bytes, static_cast<size_t>(n));
    position_ += n;
    // Writing over earlier bytes leaves the size alone; it grows only when the cursor passes the
    // old end.
    size_ = std::max(size_, position_);
}

uint8_t TPlConvBuffer::TakeBackByte() {
    if (size_ > 0) --size_;
    if (position_ > 0) --position_;
    return position_ < static_cast<int64_t>(data_.size()) ? data_[static_cast<size_t>(position_)] : 0;
}

// ---- base character set ----

void TPlCharset::ResetState() {
    if (buffer_ != nullptr) buffer_->Compact();
}

int TPlCharset::WriteString(const std::string& text) {
    // The sum wraps at 256, and the result counts characters of `text`, one byte each.
    for (char c : text) buffer_->PutByte(static_cast<uint8_t>(static_cast<uint8_t>(c) + shift_));
    return static_cast<int>(text.size());
}

void TPlCharset::AbstractError(const char* operation) const {
    throw EBcException(std::string("Abstract Error: not implemented method \"") + ClassName() + "." +
                       operation + "\"");
}

// AbstractError ends in a throw, so these bodies return nothing; a call to them fails at run time.
int TPlCharset::ConvertFromUCS(TPlCodePoint) { AbstractError("ConvertFromUCS"); }
int TPlCharset::ConvertToUCS(TBcStream&, TPlCodePoint&) { AbstractError("ConvertToUCS"); }
std::string TPlCharset::GetCategory() { AbstractError("GetCategory"); }

std::string TPlCharset::GetName() {
    const std::string list = GetNameList();
    // The first name of the list: "a,b" gives "a". Without a comma, find returns npos and the
    // whole list is taken.
    return list.substr(0, list.find(','));
}

}  // namespace esocial::engine
