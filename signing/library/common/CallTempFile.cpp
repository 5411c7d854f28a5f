/*
 * Keeps the live objects in a chain headed by gRunning: the constructor puts itself in front and
 * the destructor restores the one before, so they must be destroyed in reverse order of creation.
 * beforeAskingTheUser writes the newest one only. A second write finds path_ set and does nothing.
 */
#include "signing/library/common/CallTempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "signing/library/common/LibraryFiles.h"

namespace belcora {
namespace {

CallTempFile* gRunning = nullptr;

}  // namespace

CallTempFile::CallTempFile(std::string contents) : contents_(std::move(contents)), previous_(gRunning) {
    gRunning = this;
}

CallTempFile::~CallTempFile() {
    gRunning = previous_;
    if (!path_.empty()) ::unlink(path_.c_str());
}

void CallTempFile::write() {
    if (!path_.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string((tmp && *tmp == '/') ? tmp : "/tmp") + "/esocial~XXXXXX.xml";
    const int fd = ::mkstemps(path.data(), 4);  // O_EXCL, mode 0600
    if (fd < 0)
        throw std::runtime_error(std::string("cannot create a temporary file: ") + std::strerror(errno));
    path_ = path;  // from here on the destructor removes it
    bool ok = ::fchmod(fd, 0600) == 0 && common::writeAll(fd, contents_);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write the temporary file " + path_);
}

void beforeAskingTheUser() {
    if (gRunning) gRunning->write();
}

}  // namespace belcora
