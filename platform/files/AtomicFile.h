// Files are written whole or not at all: the bytes go to a temporary file in the target's
// folder, are flushed to disk, and the temporary file is renamed over the target. A failure
// leaves the old file exactly as it was and removes the temporary file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace esocial::files {

// A file that could not be written; what() names the path and the reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int error) : std::runtime_error(message), error_(error) {}
    int error() const { return error_; }   // errno of the failing step
private:
    int error_;
};

struct ReplaceOptions {
    // Mode of a file that did not exist; empty: 0666 less the process umask.
    std::optional<mode_t> newFileMode;
    // A replaced file keeps its permission bits; false: it gets newFileMode too.
    bool keepExistingMode = true;
    // A symbolic link is followed and the file it names is replaced; the link stays.
    bool followLinks = true;
};

// Writes every byte of `data` to the open descriptor `fd`, going on after interruptions.
// False when the system refuses (errno tells why).
bool writeAll(int fd, std::string_view data);

// Writes `data` whole to `path`. Throws FileError.
void replaceFile(const std::string& path, std::string_view data, const ReplaceOptions& options = {});

// replaceFile in two steps, for a caller with something left to settle before the new contents
// may stand: made, the bytes are written to the temporary file and flushed (FileError when they
// cannot be); commit() renames it over the target. Dropped without commit, the temporary file is
// removed and the target stays as it was.
class PendingReplacement {
public:
    PendingReplacement(const std::string& path, std::string_view data, const ReplaceOptions& options = {});
    // The new contents written a piece at a time: made, the temporary file is there and empty;
    // append() adds to it (the system starts writing each piece out at once) and flush() puts it
    // on disk and closes it, which commit() then needs.
    explicit PendingReplacement(const std::string& path, const ReplaceOptions& options = {});
    ~PendingReplacement();
    PendingReplacement(const PendingReplacement&) = delete;
    PendingReplacement& operator=(const PendingReplacement&) = delete;
    void append(std::string_view data);
    // What was appended so far goes to disk now, ahead of the flush, which then has less to wait
    // for; the file stays open for more.
    void sync();
    void flush();
    void commit();

private:
    [[noreturn]] void failAndDrop(const char* step, int err);

    std::string path_;    // as given, for messages
    std::string target_;  // the file replaced (a link followed)
    std::string temp_;    // empty once renamed
    int fd_ = -1;         // the temporary file while it is written
    off_t written_ = 0;
};

}  // namespace esocial::files
