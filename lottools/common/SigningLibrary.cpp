/*
 * Loads the signing library at run time and runs its signing function on the lines of a document.
 * sign hands over a line list, catches what is written to standard error during the call, releases
 * the list and the returned buffer, and sorts the answer into signed or not signed. Standard error
 * belongs to the whole process, so output of other threads during a call is caught too.
 */
#include "lottools/common/SigningLibrary.h"

#include "include/belcora.h"
#include "lottools/common/LotWriter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace esocial::lottools {

namespace {

// Collects what is written to standard error while it lives, then passes it on to the real
// standard error. The pipe does not block: what does not fit in it is lost, not waited for.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        // Text already buffered must go out now, or it would land in the pipe and look like the
        // library's.
        std::fflush(stderr);
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(fds_[1], STDERR_FILENO) < 0) restore();
    }
    ~StandardErrorCapture() { finish(); }

    // Restoring closes the pipe's write end, so the read loop meets the end of the data. A second
    // call, such as the destructor's, finds both descriptors at -1 and returns empty text.
    std::string finish() {
        std::string text;
        if (saved_ < 0 && fds_[0] < 0) return text;
        restore();
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        ::close(fds_[0]);
        fds_[0] = -1;
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t w = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
            if (w <= 0) break;
            done += static_cast<std::size_t>(w);
        }
        return text;
    }

private:
    void restore() {
        // Flushed while standard error still points at the pipe, so buffered library output is
        // caught; clearerr drops the error mark that a full pipe can leave on stderr.
        std::fflush(stderr);
        std::clearerr(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }

    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

// The library's own lines ("belcora: ...", "certificate selection: ...") without their prefix.
std::string libraryReasons(const std::string& text) {
    std::istringstream lines(text);
    std::string line, out;
    for (const char* prefix : {"belcora: ", "certificate selection: "}) {
        // The earlier pass left the stream in a failed state, in which seekg does nothing, so
        // clear has to come first. One pass per prefix puts the belcora lines before the
        // certificate ones, whatever order they were written in.
        lines.clear();
        lines.seekg(0);
        while (std::getline(lines, line)) {
            if (line.rfind(prefix, 0) != 0) continue;
            if (!out.empty()) out += "; ";
            out += line.substr(std::string(prefix).size());
        }
    }
    return out;
}

}  // namespace

std::string SigningLibrary::defaultPath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = ".";
    if (n > 0) {
        std::string exe(buf, static_cast<std::size_t>(n));
        const std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) dir = exe.substr(0, slash);
    }
    return dir + "/libbelcora.so";
}

SigningLibrary::SigningLibrary(const std::string& path) {
    const std::string file = path.empty() ? defaultPath() : path;
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails at loading rather
    // than during a signing.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("Biblioteca de assinatura não encontrada: " + file + (why ? std::string(" (") + why + ")" : ""));
    }
    sign_ = reinterpret_cast<SignFn>(dlsym(handle_, "fncAssinarXML"));
    if (!sign_) {
        dlclose(handle_);
        handle_ = nullptr;
        throw std::runtime_error("A biblioteca de assinatura " + file + " não exporta fncAssinarXML");
    }
}

SigningLibrary::~SigningLibrary() {
    // The library may have created Qt objects of its own; it stays loaded until exit.
}

SigningLibrary::Result SigningLibrary::sign(const std::string& fileBytes) {
    BelcoraStringList list{nullptr, 0};
    for (const std::string& line : splitLines(fileBytes)) {
        if (belcora_list_add(&list, line.c_str()) != 0) {
            belcora_list_clear(&list);
            throw std::runtime_error("Memória insuficiente");
        }
    }
    BelcoraText out{nullptr, 0};
    StandardErrorCapture capture;
    const int status = sign_(&list, &out);
    const std::string said = capture.finish();
    belcora_list_clear(&list);
    Result r;
    // Copied and freed before the status test, so a failure status does not leak the buffer.
    if (out.data) {
        r.text.assign(out.data, out.length);
        free(out.data);
    }
    if (status != BELCORA_S_OK)
        throw std::runtime_error("Falha na biblioteca de assinatura (fncAssinarXML)");
    // A text that starts with -1 or -2 is the library's error text, and an empty one is no
    // document either.
    r.signedOk = !(r.text.rfind("-1", 0) == 0 || r.text.rfind("-2", 0) == 0) && !r.text.empty();
    if (!r.signedOk) r.reason = libraryReasons(said);
    return r;
}

}  // namespace esocial::lottools
