/*
 * Replaces a file by filling a temporary one beside it and renaming that into place. The
 * constructor settles the target and mode and opens the temporary file; append adds bytes, flush
 * syncs and closes, and commit renames. Two members carry the state: fd_ is -1 once the file is
 * closed, and temp_ is empty once no temporary file is left to remove.
 */
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace esocial::files {

namespace {

[[noreturn]] void fail(const std::string& path, const char* step, int err) {
    throw FileError("Cannot write file \"" + path + "\": " + step + ": " + std::strerror(err), err);
}

mode_t defaultMode() {
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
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
        // Zero also stops the loop, which could otherwise spin without progress; a short write
        // just continues from done.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

PendingReplacement::PendingReplacement(const std::string& path, std::string_view data, const ReplaceOptions& options)
    : PendingReplacement(path, options) {
    append(data);
    flush();
}

PendingReplacement::PendingReplacement(const std::string& path, const ReplaceOptions& options)
    : path_(path), target_(path) {
    if (path.empty()) throw FileError("Cannot write a file without a name", EINVAL);
    if (options.followLinks) {
        // realpath fails when the target does not exist yet, and the path is then used as given.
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
    // "/a/b.xml" gives the temporary name "/a/.b.xml.XXXXXX", and a bare "b.xml" gives
    // "./.b.xml.XXXXXX". Sharing the folder matters because rename cannot cross file systems.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(path, "temporary file", errno);
    fd_ = fd;
    temp_ = std::move(temp);
    // mkstemp creates the file with mode 0600, and fchmod is not subject to the umask.
    if (::fchmod(fd_, mode) != 0) failAndDrop("permissions", errno);
}

PendingReplacement::~PendingReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

// Cleans up by itself because the destructor does not run when the opening constructor throws. The
// error arrives as a value, so close and unlink cannot overwrite it.
void PendingReplacement::failAndDrop(const char* step, int err) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    fail(path_, step, err);
}

void PendingReplacement::append(std::string_view data) {
    if (fd_ < 0) fail(path_, "write", EBADF);
    if (!writeAll(fd_, data)) failAndDrop("write", errno);
    // Written out from now on, so that flushing at the end has little left to wait for.
    if (!data.empty()) ::sync_file_range(fd_, written_, static_cast<off_t>(data.size()), SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<off_t>(data.size());
}

void PendingReplacement::sync() {
    if (fd_ < 0) fail(path_, "flush", EBADF);
    if (::fdatasync(fd_) != 0) failAndDrop("flush", errno);
}

void PendingReplacement::flush() {
    if (fd_ < 0) fail(path_, "flush", EBADF);
    if (::fsync(fd_) != 0) failAndDrop("flush", errno);
    // The descriptor is given up before close, so a failing close does not lead failAndDrop to
    // close the same number twice.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) failAndDrop("close", errno);
}

void PendingReplacement::commit() {
    // After a successful commit temp_ is empty, so a second call does nothing.
    if (temp_.empty()) return;
    if (fd_ >= 0) fail(path_, "rename", EBADF);  // not flushed
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        // Saved first, as unlink may change errno.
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
