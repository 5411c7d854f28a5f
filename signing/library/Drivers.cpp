#include "Drivers.h"

#include <cstdio>

#include "form/SignatureProfile.h"
#include "form/TfrmMain.h"
#include "signing/library/common/CallTempFile.h"

namespace belcora {
namespace {

int gCertificateRow = -1;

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
        // Signed in memory; the temporary file appears only if the call has to ask the user.
        CallTempFile temp(joinLines(lines));
        form.loadFromBytes(temp.contents());
        const bool signedOk = form.btnSignClick();
        const std::string bytes = form.serialize();
        if (signedOk) checkSignedOutput(bytes);
        lines = splitLines(bytes);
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
        const std::string bytes = form.serialize();
        checkSignedOutput(bytes);
        form.saveBytes(bytes);
        return 1;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error while signing");
    }
    return -1;
}

}  // namespace belcora
