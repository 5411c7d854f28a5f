#include "Drivers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "form/SignatureProfile.h"
#include "form/TfrmMain.h"
#include "signing/library/common/LibraryFiles.h"

namespace belcora {
namespace {

int gCertificateRow = -1;

// The call's private temporary file: "esocial~XXXXXX.xml" in the user's temporary folder,
// created exclusively with mode 0600, removed when the call ends whatever happened.
class PrivateTempFile {
public:
    explicit PrivateTempFile(const std::string& contents) {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = (tmp && *tmp == '/') ? tmp : "/tmp";
        path_ = folder + "/esocial~XXXXXX.xml";
        const int fd = ::mkstemps(path_.data(), 4);  // O_EXCL, mode 0600
        if (fd < 0) {
            path_.clear();
            throw std::runtime_error(std::string("cannot create a temporary file: ") +
                                     std::strerror(errno));
        }
        bool ok = ::fchmod(fd, 0600) == 0 && common::writeAll(fd, contents);
        ok = ::close(fd) == 0 && ok;
        if (!ok) throw std::runtime_error("cannot write the temporary file " + path_);
    }
    ~PrivateTempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void report(const char* what) { std::fprintf(stderr, "belcora: %s\n", what); }

}  // namespace

void setCertificateRow(int row) { gCertificateRow = row; }
int certificateRow() { return gCertificateRow; }

std::string joinLines(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string fncAssinaLista(Lines& lines) {
    TfrmMain form;
    try {
        PrivateTempFile temp(joinLines(lines));
        form.FileName = temp.path();
        form.prcCarregaXML();
        const bool signedOk = form.btnSignClick();
        if (signedOk) checkSignedOutput(form.serialize());
        form.prcSalvaXML();
        lines = splitLines(readWholeFile(temp.path()));
        if (!signedOk) lines = {kCancelledText};
        return joinLines(lines);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error while signing");
    }
    return kErrorText;
}

int fncAssinaArquivo(const std::string& fileName) {
    TfrmMain form;
    try {
        form.FileName = fileName;
        form.prcCarregaXML();
        if (!form.prcAssinaXML()) return -1;
        checkSignedOutput(form.serialize());
        form.prcSalvaXML();
        return 1;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error while signing");
    }
    return -1;
}

}  // namespace belcora
