// Byte streams used by the XML engine: the abstract stream, memory and file streams, the
// 4096-byte buffered stream that sits under every codec, and the stream over a UTF-16 string.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace esocial::engine {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Reads up to n bytes of `data` (of `size` bytes) at `position` into `buffer`, moving the
// position; returns the bytes delivered. The reading of every stream over bytes in memory.
int64_t ReadFromMemory(const void* data, int64_t size, int64_t& position, void* buffer, int64_t n);

class TBcStream {
public:
    virtual ~TBcStream() = default;
    // Read up to n bytes; returns the bytes delivered (0 at the end).
    virtual int64_t Read(void* buffer, int64_t n) = 0;
    // Write n bytes; returns the bytes taken.  Failures throw.
    virtual int64_t Write(const void* buffer, int64_t n) = 0;
    // Move the position; returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;
    // Size by seeking to the end and back.
    virtual int64_t GetSize();

    int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
};

// A growable in-memory stream of bytes.
class TBcMemoryStream : public TBcStream {
public:
    TBcMemoryStream() = default;
    explicit TBcMemoryStream(std::string bytes) : data_(std::move(bytes)) {}
    int64_t Read(void* buffer, int64_t n) override;
    int64_t Write(const void* buffer, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }

    const std::string& Data() const { return data_; }
    std::string& Data() { return data_; }

private:
    std::string data_;
    int64_t position_ = 0;
};

// A stream over a file.  Open failures and write failures throw std::system_error.
class TBcFileStream : public TBcStream {
public:
    enum class Mode { Read, Create, ReadWrite };
    TBcFileStream(const std::string& path, Mode mode);
    ~TBcFileStream() override;
    TBcFileStream(const TBcFileStream&) = delete;
    TBcFileStream& operator=(const TBcFileStream&) = delete;

    int64_t Read(void* buffer, int64_t n) override;
    int64_t Write(const void* buffer, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

private:
    int fd_ = -1;
    std::string path_;
};

// A 4096-byte read and write buffer over a stream it does not own.  The buffer holds either
// bytes read or bytes waiting to be written, never both.  Destroying it flushes.
class TBcBufferedStream : public TBcStream {
public:
    static constexpr int64_t kBufferSize = 4096;

    explicit TBcBufferedStream(TBcStream* inner = nullptr);
    ~TBcBufferedStream() override;
    TBcBufferedStream(const TBcBufferedStream&) = delete;
    TBcBufferedStream& operator=(const TBcBufferedStream&) = delete;

    // Attach to another inner stream, at that stream's current position.  Nothing is flushed.
    void SetInner(TBcStream* inner);
    TBcStream* Inner() const { return inner_; }

    int64_t Read(void* buffer, int64_t n) override;
    int64_t Write(const void* buffer, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    void Flush();
    bool AtEnd();

private:
    TBcStream* inner_ = nullptr;
    std::vector<uint8_t> buffer_;
    int64_t position_ = 0;     // logical position
    int64_t bufferStart_ = 0;  // stream position of buffer_[0]
    int64_t readCount_ = 0;    // valid bytes read into the buffer
    int64_t pendingCount_ = 0; // written bytes waiting in the buffer
};

// A stream over a string variable it does not own.  The UTF-16 form keeps its size even and the
// string at half the size in units.
class TPlCustomStringStream : public TBcStream {
public:
    int64_t Read(void* buffer, int64_t n) override;
    int64_t Write(const void* buffer, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return size_; }
    virtual void Detach();

protected:
    virtual uint8_t* Storage() = 0;
    virtual void Resize(int64_t bytes) = 0;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

class TPlWideStringStream : public TPlCustomStringStream {
public:
    TPlWideStringStream() = default;
    explicit TPlWideStringStream(std::u16string* variable) { Attach(variable); }
    void Attach(std::u16string* variable);
    void Detach() override;

protected:
    uint8_t* Storage() override;
    void Resize(int64_t bytes) override;

private:
    std::u16string* text_ = nullptr;
};

}  // namespace esocial::engine
