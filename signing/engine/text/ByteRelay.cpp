/*
 * Passes a growing byte string from a writing thread to a reading thread under one mutex. The
 * writer appends and finally closes or abandons; the reader brackets each look at the bytes with
 * BeginRead and EndRead. Between those two calls the mutex is free, and the `reading_` flag alone
 * keeps the string from being moved. One condition variable wakes the reader, the other a writer
 * that waits to enlarge the string.
 */
#include "ByteRelay.h"

#include <algorithm>
#include <cstring>

#include "XmlErrors.h"

namespace esocial::engine {

// Clearing the moved string drops its content; the capacity that remains spares Append from
// enlarging it early.
TBcByteRelay::TBcByteRelay(std::string memory) : bytes_(std::move(memory)) { bytes_.clear(); }

void TBcByteRelay::Append(const void* bytes, std::size_t n) {
    if (n == 0) return;
    std::unique_lock lock(mutex_);
    if (closed_ || abandoned_) throw EBcXMLError("Bytes written after the end of the output");
    // With capacity 100, 90 bytes held and 20 to add, 110 does not fit, so the string grows to
    // max(110, 200) = 200. Doubling keeps such moves, and the waits for the reader, rare.
    if (bytes_.size() + n > bytes_.capacity()) {
        // The bytes move to a larger string: not while the reader looks at them.
        released_.wait(lock, [this] { return !reading_; });
        bytes_.reserve(std::max(bytes_.size() + n, 2 * bytes_.capacity()));
    }
    // Past what the reader may look at, so it can go on meanwhile.
    bytes_.append(static_cast<const char*>(bytes), n);
    // Unlocked before the notification so that the woken reader does not run straight into a held
    // mutex.
    lock.unlock();
    arrived_.notify_one();
}

void TBcByteRelay::Pause() {
    {
        std::lock_guard lock(mutex_);
        // Counted rather than flagged: BeginRead compares this with the count it last reported, so
        // several pauses before one call are reported as one.
        ++pauses_;
    }
    arrived_.notify_one();
}

void TBcByteRelay::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_one();
}

void TBcByteRelay::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    arrived_.notify_one();
}

std::string_view TBcByteRelay::Whole() const {
    std::lock_guard lock(mutex_);
    // An open relay may still move its bytes in Append, so a view is given only after Close.
    if (!closed_) throw EBcXMLError("The output is not written whole yet");
    return std::string_view(bytes_.data(), bytes_.size());
}

std::string TBcByteRelay::Take() {
    std::lock_guard lock(mutex_);
    return std::move(bytes_);
}

std::string_view TBcByteRelay::BeginRead(std::size_t from, bool& closed, bool* paused) {
    std::unique_lock lock(mutex_);
    // The comparison is strict: with `from` 5 and 5 bytes held there is nothing new, so the reader
    // sleeps until a sixth byte, the end, or a pause it asked to hear of.
    arrived_.wait(lock, [&] {
        return bytes_.size() > from || closed_ || abandoned_ || (paused != nullptr && pauses_ > pausesTold_);
    });
    // Abandoning wins over bytes that have already arrived. The throw comes before `reading_` is
    // set, so no EndRead is owed for it.
    if (abandoned_) throw EBcXMLError("The output ended before it was written whole");
    reading_ = true;
    closed = closed_;
    if (paused != nullptr) {
        *paused = pauses_ > pausesTold_;
        pausesTold_ = pauses_;
    }
    return std::string_view(bytes_.data(), bytes_.size());
}

void TBcByteRelay::EndRead() {
    {
        std::lock_guard lock(mutex_);
        reading_ = false;
    }
    released_.notify_one();
}

TBcByteRelay* TBcByteRelay::OfOutput(TBcStream& stream) {
    // The cast recognises only the nested reading stream; the writing side of a relay gives null
    // too.
    auto* output = dynamic_cast<OutputStream*>(&stream);
    return output != nullptr ? &output->Relay() : nullptr;
}

// ---- the writing side ----

int64_t TBcByteRelay::InputStream::Read(void*, int64_t) { throw EBcXMLError("The output being written cannot be read"); }

int64_t TBcByteRelay::InputStream::Write(const void* buffer, int64_t n) {
    if (n <= 0) return 0;
    relay_.Append(buffer, static_cast<std::size_t>(n));
    return n;
}

int64_t TBcByteRelay::InputStream::Seek(int64_t offset, TSeekOrigin origin) {
    // Only asking where it stands (always at the end) is answered.
    if (offset != 0 || origin == TSeekOrigin::soBeginning) throw EBcXMLError("The output being written cannot be moved in");
    return GetSize();
}

void TBcByteRelay::InputStream::SetSize(int64_t) { throw EBcXMLError("The output being written cannot be resized"); }

int64_t TBcByteRelay::InputStream::GetSize() {
    std::lock_guard lock(relay_.mutex_);
    return static_cast<int64_t>(relay_.bytes_.size());
}

// ---- the reading side ----

int64_t TBcByteRelay::OutputStream::Read(void* buffer, int64_t n) {
    // Whole reads: a short one means the end (as from a file), so it waits for all it asks.
    if (n <= 0) return 0;
    auto* out = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < n) {
        bool closed = false;
        // No pause pointer is passed, so a pause does not end the wait; only bytes, the end or a
        // failure do.
        const std::string_view view = relay_.BeginRead(static_cast<std::size_t>(position_), closed);
        // Seek may have put the position past the end: at position 12 with 10 bytes held the
        // difference is -2, and clamping it to 0 makes this a plain end of data.
        const int64_t got = std::min<int64_t>(n - done, std::max<int64_t>(0, static_cast<int64_t>(view.size()) - position_));
        if (got > 0) std::memcpy(out + done, view.data() + position_, static_cast<std::size_t>(got));
        relay_.EndRead();
        if (got == 0) break;  // closed, and nothing more
        done += got;
        position_ += got;
    }
    return done;
}

int64_t TBcByteRelay::OutputStream::Write(const void*, int64_t) { throw EBcXMLError("The input bytes cannot be written"); }

int64_t TBcByteRelay::OutputStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::soBeginning: position_ = offset; break;
        case TSeekOrigin::soCurrent: position_ += offset; break;
        // Seeking from the end blocks until the writer has closed, because GetSize waits for that.
        case TSeekOrigin::soEnd: position_ = GetSize() + offset; break;
    }
    position_ = std::max<int64_t>(position_, 0);
    return position_;
}

void TBcByteRelay::OutputStream::SetSize(int64_t) { throw EBcXMLError("The input bytes cannot be resized"); }

int64_t TBcByteRelay::OutputStream::GetSize() {
    // The whole size is known only at the end.
    std::unique_lock lock(relay_.mutex_);
    // Must not be reached from the writing thread before it closes the relay, or it would wait for
    // itself.
    relay_.arrived_.wait(lock, [this] { return relay_.closed_ || relay_.abandoned_; });
    if (relay_.abandoned_) throw EBcXMLError("The output ended before it was written whole");
    return static_cast<int64_t>(relay_.bytes_.size());
}

}  // namespace esocial::engine
