#include "signing/library/common/LibraryFiles.h"

#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace belcora::common
