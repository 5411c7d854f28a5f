/*
 * Passes file writing on to the platform's file routines, and adds huge-page advice for large
 * buffers and strict integer parsing. reserveLarge reserves first, then advises over the capacity
 * obtained. parseInt32 stands apart from these and leaves value untouched when it returns false.
 */
#include "signing/library/common/LibraryFiles.h"

#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace belcora::common {

bool writeAll(int fd, std::string_view bytes) { return esocial::files::writeAll(fd, bytes); }

void replaceFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    esocial::files::ReplaceOptions options;
    options.newFileMode = newFileMode;
    esocial::files::replaceFile(path, bytes, options);
}

void adviseHugePages(void* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (size < 2 * kHugePage) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down to 2 MB boundaries, so the advice stays inside the
    // buffer: 5 MB starting at 1 MB gives the range 2 MB to 6 MB.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void reserveLarge(std::string& buffer, std::size_t size) {
    buffer.reserve(size);
    adviseHugePages(buffer.data(), buffer.capacity());
}

bool parseInt32(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // One above INT_MAX is let through for "-2147483648"; without the sign, the range check
        // below refuses it. Testing after each digit also keeps long input from overflowing
        // magnitude.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace belcora::common
