// Bytes handed from one thread to another while they are still being written: one thread writes
// them through `Input()`, another reads them through `Output()` (or, for the parser, a view of
// what has arrived), and the reader waits where it has caught up with the writer. The bytes stay
// together in one string, which the writer takes back when both are done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "Stream.h"

namespace esocial::engine {

class TBcByteRelay {
public:
    // `memory` is the string the bytes are written into (emptied; what it has reserved is used).
    explicit TBcByteRelay(std::string memory = {});
    TBcByteRelay(const TBcByteRelay&) = delete;
    TBcByteRelay& operator=(const TBcByteRelay&) = delete;

    // ---- the writing side (one thread) ----
    // Appends bytes; the reader sees them at once.
    void Append(const void* bytes, std::size_t n);
    // No more bytes for a while (what comes next will take time to make): a reader that waits is
    // told so once (BeginRead's `paused`), with every byte written so far.
    void Pause();
    // No more bytes: a reader that has read them all sees the end.
    void Close();
    // The bytes will never be whole (the writer failed): a reader raises EBcXMLError instead of
    // waiting on.
    void Abandon();
    // Every byte written, once closed: to be read beside the reader (valid until Take).
    std::string_view Whole() const;
    // The bytes written, once the reader is done with them (the caller sees to that).
    std::string Take();

    // ---- the reading side (one other thread) ----
    // Waits until at least `from + 1` bytes have arrived or no more will, then returns everything
    // that has arrived and holds it in place: the view stays valid until EndRead, and the
    // writer does not move the bytes meanwhile. `closed` tells whether the view holds every byte
    // there will be. With `paused`, it also returns, with `*paused` true, when the writer has
    // paused since the last time it was asked. Raises EBcXMLError when the writer gave up.
    std::string_view BeginRead(std::size_t from, bool& closed, bool* paused = nullptr);
    void EndRead();

    // The two sides as streams: what is written to `Input()` is appended (it can neither be read
    // nor moved in); `Output()` reads the bytes in order, waiting for them (writing is refused).
    TBcStream& Input() { return input_; }
    TBcStream& Output() { return output_; }

private:
    class InputStream : public TBcStream {
    public:
        explicit InputStream(TBcByteRelay& relay) : relay_(relay) {}
        int64_t Read(void*, int64_t) override;
        int64_t Write(const void* buffer, int64_t n) override;
        int64_t Seek(int64_t offset, TSeekOrigin origin) override;
        void SetSize(int64_t size) override;
        int64_t GetSize() override;

    private:
        TBcByteRelay& relay_;
    };
    class OutputStream : public TBcStream {
    public:
        explicit OutputStream(TBcByteRelay& relay) : relay_(relay) {}
        int64_t Read(void* buffer, int64_t n) override;
        int64_t Write(const void*, int64_t) override;
        int64_t Seek(int64_t offset, TSeekOrigin origin) override;
        void SetSize(int64_t size) override;
        int64_t GetSize() override;
        TBcByteRelay& Relay() { return relay_; }

    private:
        TBcByteRelay& relay_;
        int64_t position_ = 0;
    };

    mutable std::mutex mutex_;
    std::condition_variable arrived_;  // bytes arrived, or the end
    std::condition_variable released_; // the reader let go of its view
    std::string bytes_;
    bool closed_ = false;
    bool abandoned_ = false;
    bool reading_ = false;
    std::size_t pauses_ = 0;      // Pause calls
    std::size_t pausesTold_ = 0;  // of which the reader has heard
    InputStream input_{*this};
    OutputStream output_{*this};

public:
    // The relay behind a stream that is the reading side of one; none for any other stream.
    static TBcByteRelay* OfOutput(TBcStream& stream);
};

}  // namespace esocial::engine
