#include "Drivers.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "BcXMLKeyInfo.h"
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

namespace {

// toCrLf for a text whose only line ends are line feeds (what the writer makes): the lines are
// moved a whole line at a time, from the end.
void lineFeedsToCrLf(std::string& text) {
    const std::size_t size = text.size();
    std::size_t lines = 0;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + size - p))); ++p)
        ++lines;
    const bool open = size > 0 && text[size - 1] != '\n';
    const std::size_t extra = lines + (open ? 2 : 0);
    if (extra == 0) return;
    text.resize(size + extra);
    char* const base = text.data();
    char* out = base + size + extra;
    if (open) {
        *--out = '\n';
        *--out = '\r';
    }
    for (std::size_t end = size;;) {
        const char* feed = end > 0 ? static_cast<const char*>(::memrchr(base, '\n', end)) : nullptr;
        const std::size_t start = feed ? static_cast<std::size_t>(feed - base) + 1 : 0;
        out -= end - start;
        std::memmove(out, base + start, end - start);
        if (!feed) break;
        *--out = '\n';
        *--out = '\r';
        end = start - 1;
    }
}

}  // namespace

void toCrLf(std::string& text) {
    const std::size_t size = text.size();
    if (std::memchr(text.data(), '\r', size) == nullptr) return lineFeedsToCrLf(text);
    std::size_t extra = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++extra;
        if (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n')) ++extra;
    }
    const bool open = size > 0 && text[size - 1] != '\n' && text[size - 1] != '\r';
    if (open) extra += 2;
    if (extra == 0) return;
    // Grown in place (the written document's buffer has room for it as a rule) and filled from
    // the end, so that no byte is overwritten before it has been moved.
    text.resize(size + extra);
    char* out = text.data() + size + extra;
    if (open) {
        *--out = '\n';
        *--out = '\r';
    }
    for (std::size_t i = size; i-- > 0;) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\n' && i > 0 && text[i - 1] == '\r') --i;
            *--out = '\n';
            *--out = '\r';
        } else {
            *--out = c;
        }
    }
}

TextOutcome signText(std::string& text, const std::function<void(std::string_view)>& written) {
    try {
        std::string bytes;
        {
            TfrmMain form;
            // Signed in memory; the temporary file appears only if the call has to ask the user,
            // which ends with the choice of the certificate.
            KeyLookAhead ahead(text.size());
            std::optional<CallTempFile> temp(std::in_place, std::move(text));
            form.loadFromBytes(temp->contents());
            std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data> key;
            if (!chooseSigningKey(form, key, &ahead)) {
                text = std::string(kCancelledText) + "\r\n";
                return TextOutcome::Cancelled;
            }
            // The caller's text is not needed any more: the signed document is written into its
            // memory.
            form.keepTextMemory(temp->takeContents());
            temp.reset();
            bytes = signWriteAndCheck(form, key.get(), written);
        }
        toCrLf(bytes);
        text = std::move(bytes);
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
        std::error_code sizeUnknown;
        const std::uintmax_t size = std::filesystem::file_size(fileName, sizeUnknown);
        KeyLookAhead ahead(sizeUnknown ? 0 : static_cast<std::size_t>(size));
        form.prcCarregaXML();
        std::unique_ptr<esocial::engine::TBcXMLKeyInfoX509Data> key;
        if (!chooseSigningKey(form, key, &ahead)) return -1;
        // The file is written beside the old one as the bytes are (by the check's thread, if
        // there is one); it takes the old one's place once they are found good.
        form.beginSave();
        const WrittenBytes toFile{[&](std::string_view bytes) { form.savePiece(bytes); }, [&] { form.endSave(); },
                                  [&] { form.syncSave(); }};
        signWriteAndCheck(form, key.get(), {}, &toFile);
        form.commitSave();
        return 1;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error while signing");
    }
    return -1;
}

}  // namespace belcora
