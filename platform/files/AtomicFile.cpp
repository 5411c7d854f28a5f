#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace esocial::files {

namespace {

[[noreturn]] void fail(const std::string& path, const char* step, int err) {
    throw FileError("Cannot write file \"" + path + "\": " + step + ": " + std::strerror(err), err);
}

mode_t defaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

PendingReplacement::PendingReplacement(const std::string& path, std::string_view data, const ReplaceOptions& options)
    : path_(path), target_(path) {
    if (path.empty()) throw FileError("Cannot write a file without a name", EINVAL);
    if (options.followLinks) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    mode_t mode = options.newFileMode ? *options.newFileMode : defaultMode();
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(path, "is a folder", EISDIR);
        if (options.keepExistingMode) mode = st.st_mode & 07777;
    }
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(path, "temporary file", errno);
    const char* step = nullptr;
    if (::fchmod(fd, mode) != 0)
        step = "permissions";
    else if (!writeAll(fd, data))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "flush";
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        fail(path, step, err);
    }
    temp_ = std::move(temp);
}

PendingReplacement::~PendingReplacement() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void PendingReplacement::commit() {
    if (temp_.empty()) return;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        fail(path_, "rename", err);
    }
    temp_.clear();
}

void replaceFile(const std::string& path, std::string_view data, const ReplaceOptions& options) {
    PendingReplacement(path, data, options).commit();
}

}  // namespace esocial::files
