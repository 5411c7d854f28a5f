// Bytes handed from a writing thread to a reading one while they are written.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "ByteRelay.h"
#include "XmlErrors.h"

using namespace esocial::engine;

namespace {

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

}  // namespace

// Pieces of every size, written beyond the room the relay started with (so the bytes move while
// the reader reads), arrive whole and in order however the reader takes them; the writer gets
// them back in one string.
TEST(ByteRelay, EveryByteArrivesInOrderWhileTheBytesMove) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20}) {
        SCOPED_TRACE(room);
        const std::string bytes = pattern(300000);
        std::string memory;
        memory.reserve(room);
        TBcByteRelay relay(std::move(memory));
        std::string read;
        std::thread reader([&] {
            std::mt19937 random(7);
            char buffer[5000];
            for (;;) {
                const int64_t want = 1 + static_cast<int64_t>(random() % sizeof buffer);
                const int64_t got = relay.Output().Read(buffer, want);
                read.append(buffer, static_cast<std::size_t>(got));
                if (got < want) break;  // the end
            }
        });
        std::mt19937 random(11);
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, random() % 3000);
            EXPECT_EQ(relay.Input().Write(bytes.data() + at, static_cast<int64_t>(n)), static_cast<int64_t>(n));
            at += n;
        }
        relay.Close();
        reader.join();
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(relay.Whole(), bytes);
        EXPECT_EQ(relay.Take(), bytes);
    }
}

// A reader waits for what has not arrived, sees the end once the writer closes, and fails once
// the writer gives up instead of waiting for ever; the writing side can be neither read nor moved
// in, and nothing is written after the end.
TEST(ByteRelay, TheReaderWaitsSeesTheEndAndLearnsOfAWriterThatGaveUp) {
    TBcByteRelay relay;
    std::string first;
    std::thread reader([&] {
        char buffer[8];
        first.assign(buffer, static_cast<std::size_t>(relay.Output().Read(buffer, 8)));
    });
    relay.Input().Write("abcd", 4);
    relay.Input().Write("efghij", 6);
    reader.join();
    EXPECT_EQ(first, "abcdefgh");
    EXPECT_THROW(relay.Whole(), EBcXMLError);
    relay.Close();
    EXPECT_EQ(relay.Output().GetSize(), 10);
    char rest[8];
    EXPECT_EQ(relay.Output().Read(rest, 8), 2);
    EXPECT_EQ(relay.Output().Read(rest, 8), 0);
    EXPECT_THROW(relay.Input().Write("k", 1), EBcXMLError);
    EXPECT_THROW(relay.Input().Read(rest, 1), EBcXMLError);
    EXPECT_THROW(relay.Input().Seek(0, TSeekOrigin::soBeginning), EBcXMLError);
    EXPECT_THROW(relay.Output().Write("k", 1), EBcXMLError);

    TBcByteRelay abandoned;
    bool failed = false;
    std::thread waiting([&] {
        char buffer[8];
        try {
            abandoned.Output().Read(buffer, 8);
        } catch (const EBcXMLError&) {
            failed = true;
        }
    });
    abandoned.Input().Write("abc", 3);
    abandoned.Abandon();
    waiting.join();
    EXPECT_TRUE(failed);
}

// A pause of the writer reaches a reader that asks to hear of it, once, with every byte written
// before it; a reader that does not ask waits for bytes as before.
TEST(ByteRelay, APauseReachesTheReaderOnceWithWhatWasWritten) {
    TBcByteRelay relay;
    relay.Input().Write("abc", 3);
    relay.Pause();
    bool closed = true;
    bool paused = false;
    EXPECT_EQ(relay.BeginRead(0, closed, &paused), "abc");
    relay.EndRead();
    EXPECT_TRUE(paused);
    EXPECT_FALSE(closed);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        relay.Input().Write("de", 2);
        relay.Close();
    });
    // Told once: the next read waits for the bytes that follow.
    EXPECT_EQ(relay.BeginRead(3, closed, &paused).substr(0, 5), "abcde");
    relay.EndRead();
    EXPECT_FALSE(paused);
    writer.join();
    TBcByteRelay other;
    other.Input().Write("x", 1);
    other.Pause();
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        other.Close();
    });
    EXPECT_EQ(other.BeginRead(1, closed), "x");  // not asking: waits for the end
    other.EndRead();
    EXPECT_TRUE(closed);
    closer.join();
}
