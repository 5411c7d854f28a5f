#include "Drivers.h"

#include <cstdio>
#include <optional>

#include "form/SignatureProfile.h"
#include "form/TfrmMain.h"
#include "platform/crypto/Certificate.h"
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

std::string withCrLf(std::string_view text) {
    std::size_t breaks = 0;
    for (char c : text) breaks += c == '\n' || c == '\r';
    std::string out;
    out.reserve(text.size() + breaks + 2);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.append(text, start, i - start).append("\r\n");
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.append(text, start).append("\r\n");
    return out;
}

TextOutcome signText(std::string& text) {
    try {
        std::string bytes;
        std::optional<esocial::crypto::Certificate> signer;
        {
            TfrmMain form;
            // Signed in memory; the temporary file appears only if the call has to ask the user,
            // which ends with the signature.
            std::optional<CallTempFile> temp(std::in_place, std::move(text));
            form.loadFromBytes(temp->contents());
            if (!form.btnSignClick()) {
                text = std::string(kCancelledText) + "\r\n";
                return TextOutcome::Cancelled;
            }
            temp.reset();
            bytes = form.serialize();
            if (form.signedWith()) signer = *form.signedWith();
        }
        // The tree and the caller's text are gone before the check reads the bytes again.
        checkSignedOutput(bytes, signer ? &*signer : nullptr);
        text = withCrLf(bytes);
        return TextOutcome::Signed;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error while signing");
    }
    text = kErrorText;
    return TextOutcome::Failed;
}

std::string fncAssinaLista(Lines& lines) {
    std::string text = joinLines(lines);
    const TextOutcome outcome = signText(text);
    if (outcome == TextOutcome::Signed) lines = splitLines(text);
    if (outcome == TextOutcome::Cancelled) lines = {kCancelledText};
    return text;
}

int fncAssinaArquivo(const std::string& fileName) {
    TfrmMain form;
    try {
        form.FileName = fileName;
        form.prcCarregaXML();
        if (!form.prcAssinaXML()) return -1;
        const std::string bytes = form.serialize();
        std::optional<esocial::crypto::Certificate> signer;
        if (form.signedWith()) signer = *form.signedWith();
        // The tree is freed before the check reads the bytes again.
        form.closeDocument();
        checkSignedOutput(bytes, signer ? &*signer : nullptr);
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
