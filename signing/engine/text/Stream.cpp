/*
 * Provides byte streams over memory, files and UTF-16 strings, and a buffering stream that sits in
 * front of another one. The buffered stream keeps its own position and a single buffer that holds
 * either bytes read ahead or bytes waiting to be written, never both. Waiting bytes reach the
 * inner stream only through Flush, which reading, seeking to the end, resizing and destruction
 * call first. File failures are thrown as std::system_error, whereas the memory and string streams
 * clamp negative positions to zero.
 */
#include "Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace esocial::engine {

// Finds the size by seeking to the end and back, so it works for any stream with a working Seek
// and leaves the position as it was.
int64_t TBcStream::GetSize() {
    const int64_t here = Seek(0, TSeekOrigin::soCurrent);
    const int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

// ---- memory stream ----

int64_t ReadFromMemory(const void* data, int64_t size, int64_t& position, void* buffer, int64_t n) {
    // A position past the end is allowed and reads nothing; the test also keeps the subtraction
    // below positive.
    if (n <= 0 || position >= size) return 0;
    const int64_t count = std::min(n, size - position);
    std::memcpy(buffer, static_cast<const uint8_t*>(data) + position, static_cast<size_t>(count));
    position += count;
    return count;
}

int64_t TBcMemoryStream::Read(void* buffer, int64_t n) {
    return ReadFromMemory(data_.data(), static_cast<int64_t>(data_.size()), position_, buffer, n);
}

int64_t TBcMemoryStream::Write(const void* buffer, int64_t n) {
    if (n <= 0) return 0;
    // Grows only when the write passes the end, so writing in the middle overwrites. With 4 bytes
    // stored and position 10, writing 2 makes the size 12.
    if (position_ + n > static_cast<int64_t>(data_.size())) data_.resize(static_cast<size_t>(position_ + n));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TBcMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::soBeginning: position_ = offset; break;
        case TSeekOrigin::soCurrent: position_ += offset; break;
        case TSeekOrigin::soEnd: position_ = static_cast<int64_t>(data_.size()) + offset; break;
    }
    // A position past the end is kept and does not grow the data until something is written.
    if (position_ < 0) position_ = 0;
    return position_;
}

void TBcMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    position_ = std::min(position_, static_cast<int64_t>(data_.size()));
}

// ---- file stream ----

TBcFileStream::TBcFileStream(const std::string& path, Mode mode) : path_(path) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        // Create empties an existing file, while ReadWrite needs the file to exist. The 0600 below
        // applies only to a file created here.
        case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case Mode::ReadWrite: flags |= O_RDWR; break;
    }
    fd_ = ::open(path.c_str(), flags, 0600);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "Cannot open file \"" + path + "\"");
}

TBcFileStream::~TBcFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t TBcFileStream::Read(void* buffer, int64_t n) {
    int64_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // read may deliver less than asked, so the loop goes on until n bytes or the end of the file;
    // a short result therefore means the end was reached.
    while (done < n) {
        const ssize_t r = ::read(fd_, out + done, static_cast<size_t>(n - done));
        if (r < 0) {
            // A signal interrupted the call before any byte was moved, so it is simply repeated.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "Cannot read file \"" + path_ + "\"");
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

int64_t TBcFileStream::Write(const void* buffer, int64_t n) {
    int64_t done = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < n) {
        const ssize_t w = ::write(fd_, in + done, static_cast<size_t>(n - done));
        if (w < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "Cannot write file \"" + path_ + "\"");
        }
        done += w;
    }
    return done;
}

int64_t TBcFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    // A target before the start of the file throws here, unlike in the memory stream, which clamps
    // it.
    if (r < 0) throw std::system_error(errno, std::generic_category(), "Cannot seek in file \"" + path_ + "\"");
    return r;
}

void TBcFileStream::SetSize(int64_t size) {
    // ftruncate leaves the file position alone and fills a grown file with zeros.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw std::system_error(errno, std::generic_category(), "Cannot resize file \"" + path_ + "\"");
}

// ---- buffered stream ----

TBcBufferedStream::TBcBufferedStream(TBcStream* inner) : buffer_(kBufferSize) { SetInner(inner); }

// The inner stream must still be alive here if bytes are waiting.
TBcBufferedStream::~TBcBufferedStream() {
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; callers who care flush explicitly first.
    }
}

// Starts with an empty buffer at the inner stream's current position. Waiting bytes must be
// flushed before the switch, since their count is just reset here.
void TBcBufferedStream::SetInner(TBcStream* inner) {
    inner_ = inner;
    readCount_ = 0;
    pendingCount_ = 0;
    position_ = inner ? inner->GetPosition() : 0;
    bufferStart_ = position_;
}

int64_t TBcBufferedStream::Read(void* buffer, int64_t n) {
    if (inner_ == nullptr || n <= 0) return 0;
    // Waiting bytes must be written first: the read may cover them, and the buffer is about to be
    // reused.
    Flush();
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t delivered = 0;
    // The buffer holds the bytes from bufferStart_ up to bufferStart_ + readCount_. With start
    // 100, 50 bytes held and position 140, a read of 30 takes 10 from here and 20 after the refill
    // at 150.
    if (position_ >= bufferStart_ && position_ < bufferStart_ + readCount_) {
        const int64_t available = bufferStart_ + readCount_ - position_;
        const int64_t count = std::min(n, available);
        std::memcpy(out, buffer_.data() + (position_ - bufferStart_), static_cast<size_t>(count));
        position_ += count;
        delivered = count;
        if (count == n) return delivered;
    }
    const int64_t rest = n - delivered;
    // Large remainders go straight to the caller's memory. The buffer and its range stay untouched
    // and remain valid for a later seek back.
    if (rest >= kBufferSize) {
        inner_->Seek(position_, TSeekOrigin::soBeginning);
        const int64_t got = inner_->Read(out + delivered, rest);
        position_ = inner_->GetPosition();
        return delivered + got;
    }
    bufferStart_ = position_;
    inner_->Seek(position_, TSeekOrigin::soBeginning);
    readCount_ = inner_->Read(buffer_.data(), kBufferSize);
    const int64_t count = std::min(rest, readCount_);
    if (count > 0) std::memcpy(out + delivered, buffer_.data(), static_cast<size_t>(count));
    position_ += count;
    return delivered + count;
}

int64_t TBcBufferedStream::Write(const void* buffer, int64_t n) {
    if (inner_ == nullptr || n <= 0) return 0;
    // Writing reuses the buffer, so bytes read ahead are forgotten.
    readCount_ = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int64_t taken = 0;
    // Waiting bytes must form one unbroken run from bufferStart_; after a seek elsewhere the old
    // run is written out before a new one starts.
    if (pendingCount_ > 0 && (pendingCount_ >= kBufferSize || position_ != bufferStart_ + pendingCount_)) Flush();
    // Runs at most once, because Flush clears the count. If the buffer held 100 bytes with 90
    // waiting, a write of 30 would add 10, flush, and leave 20 to start the next run.
    while (pendingCount_ > 0) {
        const int64_t room = kBufferSize - pendingCount_;
        const int64_t count = std::min(room, n - taken);
        std::memcpy(buffer_.data() + pendingCount_, in + taken, static_cast<size_t>(count));
        pendingCount_ += count;
        position_ += count;
        taken += count;
        if (taken == n) return n;
        Flush();
    }
    const int64_t rest = n - taken;
    if (rest <= kBufferSize) {
        bufferStart_ = position_;
        std::memcpy(buffer_.data(), in + taken, static_cast<size_t>(rest));
        pendingCount_ = rest;
        position_ += rest;
        return n;
    }
    // More than a full buffer is written directly; nothing is waiting at this point, so the order
    // of bytes is kept.
    inner_->Seek(position_, TSeekOrigin::soBeginning);
    inner_->Write(in + taken, rest);
    position_ = inner_->GetPosition();
    return n;
}

// Seeking from the start or the current position only changes position_; the inner stream is moved
// later, when bytes are transferred.
int64_t TBcBufferedStream::Seek(int64_t offset, TSeekOrigin origin) {
    if (inner_ == nullptr) return 0;
    switch (origin) {
        case TSeekOrigin::soBeginning: position_ = offset; break;
        case TSeekOrigin::soCurrent: position_ += offset; break;
        case TSeekOrigin::soEnd: {
            // Bytes still waiting may lie past the inner stream's end.
            Flush();
            position_ = inner_->Seek(offset, TSeekOrigin::soEnd);
            break;
        }
    }
    return position_;
}

void TBcBufferedStream::SetSize(int64_t size) {
    if (inner_ == nullptr) return;
    Flush();
    // Bytes read ahead may lie beyond the new end, so they are dropped.
    readCount_ = 0;
    inner_->SetSize(size);
}

void TBcBufferedStream::Flush() {
    if (pendingCount_ <= 0 || inner_ == nullptr) return;
    inner_->Seek(bufferStart_, TSeekOrigin::soBeginning);
    const int64_t count = pendingCount_;
    // Cleared before the write, so if the inner stream throws, the destructor does not try the
    // same bytes again.
    pendingCount_ = 0;
    inner_->Write(buffer_.data(), count);
}

bool TBcBufferedStream::AtEnd() {
    // A byte still in the read buffer answers the question without asking the inner stream for its
    // size.
    if (position_ >= bufferStart_ && position_ < bufferStart_ + readCount_) return false;
    if (inner_ == nullptr) return true;
    // Waiting bytes may extend the inner stream, so they must be counted in its size.
    Flush();
    return position_ >= inner_->GetSize();
}

// ---- string streams ----

int64_t TPlCustomStringStream::Read(void* buffer, int64_t n) {
    if (n <= 0 || position_ >= size_) return 0;
    return ReadFromMemory(Storage(), size_, position_, buffer, n);
}

int64_t TPlCustomStringStream::Write(const void* buffer, int64_t n) {
    if (n <= 0) return 0;
    // Resize comes before Storage() is fetched, because growing the text can move its memory.
    if (position_ + n > size_) Resize(position_ + n);
    std::memcpy(Storage() + position_, buffer, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TPlCustomStringStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent) target = position_ + offset;
    if (origin == TSeekOrigin::soEnd) target = size_ + offset;
    position_ = std::max<int64_t>(target, 0);
    // Unlike the memory and file streams, seeking past the end lengthens the text at once.
    if (position_ > size_) Resize(position_);
    return position_;
}

void TPlCustomStringStream::SetSize(int64_t size) {
    Resize(std::max<int64_t>(size, 0));
    // Uses size_ as Resize left it, which may be one byte more than requested.
    position_ = std::min(position_, size_);
}

void TPlCustomStringStream::Detach() {
    size_ = 0;
    position_ = 0;
}

// The stream works directly on the caller's string, which must outlive the attachment. size_
// counts bytes, so 3 units give 6; a length changed from outside is not noticed until the next
// Attach.
void TPlWideStringStream::Attach(std::u16string* variable) {
    text_ = variable;
    position_ = 0;
    size_ = variable ? static_cast<int64_t>(variable->size() * 2) : 0;
}

// The string keeps its contents; only the link to it is dropped.
void TPlWideStringStream::Detach() {
    TPlCustomStringStream::Detach();
    text_ = nullptr;
}

uint8_t* TPlWideStringStream::Storage() {
    return text_ ? reinterpret_cast<uint8_t*>(text_->data()) : nullptr;
}

void TPlWideStringStream::Resize(int64_t bytes) {
    if (text_ == nullptr) {
        size_ = 0;
        return;
    }
    // The size stays even: an odd request keeps its last byte in a zero-padded unit.
    const int64_t units = (bytes + 1) / 2;
    // A request for 5 bytes gives 3 units and a size_ of 6; a request for 4 gives 2 units and 4.
    text_->resize(static_cast<size_t>(units));
    size_ = units * 2;
}

}  // namespace esocial::engine
