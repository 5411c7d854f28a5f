// The C exports of libbelcora.so. Every export catches everything: no exception leaves the
// library; an escaped error becomes the status BELCORA_E_UNEXPECTED.
#include "belcora.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BcXMLDOM.h"
#include "Drivers.h"
#include "form/TfrmMain.h"
#include "certdialog/CertificateDialog.h"
#include "nfe/NfeKey.h"
#include "signing/library/common/LibraryFiles.h"

#define BELCORA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Room for `size` bytes and a terminating zero, handed to the caller; throws bad_alloc when
// memory runs out.
char* mallocText(std::size_t size) {
    auto* text = static_cast<char*>(std::malloc(size + 1));
    if (!text) throw std::bad_alloc();
    belcora::common::adviseHugePages(text, size + 1);
    text[size] = '\0';
    return text;
}

// A malloc'd zero-terminated copy; throws bad_alloc when memory runs out.
char* mallocCopy(const std::string& text) {
    char* copy = mallocText(text.size());
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

void setText(BelcoraText* slot, const std::string& text) {
    slot->data = mallocCopy(text);
    slot->length = text.size();
}

// The lines of `list` joined, each followed by CR LF.
void setText(BelcoraText* slot, const BelcoraStringList& list) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < list.count; ++i) size += std::strlen(list.lines[i]) + 2;
    char* const text = mallocText(size);
    char* at = text;
    for (std::size_t i = 0; i < list.count; ++i) {
        const std::size_t length = std::strlen(list.lines[i]);
        std::memcpy(at, list.lines[i], length);
        at[length] = '\r';
        at[length + 1] = '\n';
        at += length + 2;
    }
    slot->data = text;
    slot->length = size;
}

// The caller's lines joined, each followed by CR LF, in one piece of memory.
std::string readList(const BelcoraStringList& list) {
    std::vector<std::size_t> lengths(list.count);
    std::size_t total = 0;
    for (std::size_t i = 0; i < list.count; ++i) total += (lengths[i] = list.lines[i] ? std::strlen(list.lines[i]) : 0) + 2;
    std::string text;
    // With room for a signature: the signed document is written into this memory afterwards.
    belcora::common::reserveLarge(text, total + belcora::TfrmMain::kSignatureRoom);
    for (std::size_t i = 0; i < list.count; ++i) text.append(list.lines[i] ? list.lines[i] : "", lengths[i]).append("\r\n");
    return text;
}

// Lines made for a caller's list and not yet in it, each a malloc'd C string.
class NewLines {
public:
    NewLines() = default;
    ~NewLines() { clear(); }
    NewLines(NewLines&& other) noexcept { *this = std::move(other); }
    NewLines& operator=(NewLines&& other) noexcept {
        if (this != &other) {
            clear();
            lines_ = std::exchange(other.lines_, nullptr);
            count_ = std::exchange(other.count_, 0);
            made_ = std::exchange(other.made_, false);
        }
        return *this;
    }
    // The lines of `text` split after every `end`; with `open`, what follows the last `end` is a
    // line too unless it is empty.
    static NewLines Of(std::string_view text, std::string_view end, bool open) {
        NewLines made;
        std::size_t count = 0;
        for (std::size_t at = text.find(end); at != std::string_view::npos; at = text.find(end, at + end.size())) ++count;
        const std::size_t lastEnd = text.rfind(end);
        const std::size_t tail = lastEnd == std::string_view::npos ? 0 : lastEnd + end.size();
        if (open && tail < text.size()) ++count;
        if (count > 0) {
            made.lines_ = static_cast<char**>(std::calloc(count, sizeof(char*)));
            if (!made.lines_) throw std::bad_alloc();
            made.count_ = count;
            std::size_t start = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t stop = std::min(text.find(end, start), text.size());
                char* line = static_cast<char*>(std::malloc(stop - start + 1));
                if (!line) throw std::bad_alloc();
                std::memcpy(line, text.data() + start, stop - start);
                line[stop - start] = '\0';
                made.lines_[i] = line;
                start = stop + end.size();
            }
        }
        made.made_ = true;
        return made;
    }
    bool made() const { return made_; }
    // Replaces the lines of `list` with these (the old ones are freed).
    void into(BelcoraStringList& list) {
        for (std::size_t i = 0; i < list.count; ++i) std::free(list.lines[i]);
        std::free(list.lines);
        list.lines = std::exchange(lines_, nullptr);
        list.count = std::exchange(count_, 0);
        made_ = false;
    }

private:
    void clear() {
        for (std::size_t i = 0; i < count_; ++i) std::free(lines_[i]);
        std::free(lines_);
        lines_ = nullptr;
        count_ = 0;
    }

    char** lines_ = nullptr;
    std::size_t count_ = 0;
    bool made_ = false;
};

// Replaces the caller's list with the lines of `text`, each of which ends in CR LF; the new
// contents are built before the old are freed, so a failure leaves the caller's list as it was.
void writeList(BelcoraStringList& list, std::string_view text) { NewLines::Of(text, "\r\n", false).into(list); }

// The memory of one signing call: the trees the call builds one after another reuse each other's
// blocks, and after a large document (16 MB or more) the kept blocks and the memory the C library
// has free go back to the system, so that a host keeps little of what a call used. Smaller
// documents leave them to the next call, which then finds its memory already touched.
class CallMemory {
public:
    CallMemory() { hold_.emplace(); }
    ~CallMemory() {
        if (hold_) {
            treesDone();
            return;
        }
        // What the call freed since (the caller's old lines) goes back too.
        if (bytes_ >= kLarge) ::malloc_trim(0);
    }
    CallMemory(const CallMemory&) = delete;
    CallMemory& operator=(const CallMemory&) = delete;
    void document(std::size_t bytes) { bytes_ = bytes; }
    // The call has no tree any more: what the trees used goes back before the call builds what it
    // hands back (the caller's new lines and text), which then does not come on top of it.
    void treesDone() {
        if (!hold_) return;
        hold_.reset();
        if (bytes_ < kLarge) return;
        esocial::engine::TBcXMLDOMDocument::ReleaseKeptBlocks();
        ::malloc_trim(0);
    }

private:
    static constexpr std::size_t kLarge = std::size_t{16} << 20;
    std::optional<esocial::engine::TBcXMLBlockHold> hold_;
    std::size_t bytes_ = 0;
};

void reportEscaped(const char* where, const char* what) {
    std::fprintf(stderr, "belcora: %s: %s\n", where, what);
}

// Runs `body`; any exception is reported on stderr and turned into BELCORA_E_UNEXPECTED.
template <class Body>
int32_t guarded(const char* where, Body&& body) {
    try {
        body();
        return BELCORA_S_OK;
    } catch (const std::exception& e) {
        reportEscaped(where, e.what());
    } catch (...) {
        reportEscaped(where, "unknown error");
    }
    return BELCORA_E_UNEXPECTED;
}

int32_t signList(const char* where, BelcoraStringList* list, int32_t row, BelcoraText* result) {
    if (!result) return BELCORA_E_UNEXPECTED;
    // One signing call at a time, whatever thread it comes from, together with the transmission
    // library's calls: the certificate row, the signing form and the dialogs are not made for
    // parallel use.
    std::lock_guard<std::recursive_mutex> serialised(esocial::certdialog::libraryCallLock());
    result->data = nullptr;
    result->length = 0;
    if (!list || (list->count > 0 && !list->lines)) {
        guarded(where, [&] { setText(result, belcora::kErrorText); });
        return BELCORA_E_UNEXPECTED;
    }
    return guarded(where, [&] {
        CallMemory memory;
        belcora::setCertificateRow(row);
        std::string text = readList(*list);
        memory.document(text.size());
        // The list holds the signed document or the cancel line afterwards; after an error it
        // keeps what it held. The signed document's lines are made while the call still checks
        // what it wrote (a document with CRs in it is split the general way below, once checked).
        NewLines early;
        const belcora::TextOutcome outcome = belcora::signText(text, [&](std::string_view written) {
            if (std::memchr(written.data(), '\r', written.size()) != nullptr) return;
            try {
                early = NewLines::Of(written, "\n", true);
            } catch (const std::bad_alloc&) {
                early = NewLines();
            }
        });
        memory.treesDone();
        if (outcome == belcora::TextOutcome::Failed) {
            setText(result, text);
            return;
        }
        if (outcome == belcora::TextOutcome::Signed && early.made()) early.into(*list);
        else writeList(*list, text);
        // The text is the new lines, each followed by CR LF: it goes before the caller's copy of
        // it is made from them, which then takes its memory instead of more. (Lines are C
        // strings: a text with a NUL in it is copied as it is.)
        if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0 ||
            std::memchr(text.data(), '\0', text.size()) != nullptr) {
            setText(result, text);
            return;
        }
        std::string().swap(text);
        setText(result, *list);
    });
}

int32_t signFile(const char* where, const char* fileName, int32_t row, int32_t* result) {
    if (!result) return BELCORA_E_UNEXPECTED;
    *result = -1;
    if (!fileName) return BELCORA_E_UNEXPECTED;
    // One signing call at a time, whatever thread it comes from, together with the transmission
    // library's calls: the certificate row, the signing form and the dialogs are not made for
    // parallel use.
    std::lock_guard<std::recursive_mutex> serialised(esocial::certdialog::libraryCallLock());
    return guarded(where, [&] {
        struct stat st {};
        if (::stat(fileName, &st) != 0 || !S_ISREG(st.st_mode)) {
            *result = -3;
            return;
        }
        CallMemory memory;
        memory.document(static_cast<std::size_t>(st.st_size));
        belcora::setCertificateRow(row);
        *result = belcora::fncAssinaArquivo(fileName);
    });
}

int32_t generateKey(const char* where, const belcora::nfe::KeyParts& parts, bool withDigit,
                    bool v200, char** result) {
    return guarded(where, [&] {
        *result = mallocCopy(v200 ? belcora::nfe::fncGeraChave_v200(parts, withDigit)
                                  : belcora::nfe::fncGeraChave_v110(parts, withDigit));
    });
}

int32_t nullKeyArgument(char** result) {
    if (result) {
        try {
            *result = mallocCopy(
                "-1 ERRO: Erro durante o processo de geração da chave de acesso. Verifique: "
                "argumento nulo");
        } catch (...) {
            *result = nullptr;
        }
    }
    return BELCORA_E_UNEXPECTED;
}

}  // namespace

BELCORA_EXPORT int32_t fncAssinarXML(BelcoraStringList* list, BelcoraText* result) {
    return signList("fncAssinarXML", list, -1, result);
}

BELCORA_EXPORT int32_t fncAssinarXMLidx(BelcoraStringList* list, int32_t index,
                                        BelcoraText* result) {
    return signList("fncAssinarXMLidx", list, index, result);
}

BELCORA_EXPORT int32_t fncAssinarXMLPath(const char* fileName, int32_t* result) {
    return signFile("fncAssinarXMLPath", fileName, -1, result);
}

BELCORA_EXPORT int32_t fncAssinarXMLPathidx(const char* fileName, int32_t index,
                                            int32_t* result) {
    return signFile("fncAssinarXMLPathidx", fileName, index, result);
}

BELCORA_EXPORT int32_t fncGeraChave_v110(const char* uf, const char* aamm, const char* cnpj,
                                         const char* modelo, const char* serie,
                                         const char* numero, const char* codigo,
                                         unsigned char includeCheckDigit, char** result) {
    if (!result || !uf || !aamm || !cnpj || !modelo || !serie || !numero || !codigo)
        return nullKeyArgument(result);
    const belcora::nfe::KeyParts parts{uf, aamm, cnpj, modelo, serie, numero, {}, codigo};
    return generateKey("fncGeraChave_v110", parts, includeCheckDigit != 0, false, result);
}

BELCORA_EXPORT int32_t fncGeraChave_v200(const char* uf, const char* aamm, const char* cnpj,
                                         const char* modelo, const char* serie,
                                         const char* numero, const char* tpEmis,
                                         const char* codigo, unsigned char includeCheckDigit,
                                         char** result) {
    if (!result || !uf || !aamm || !cnpj || !modelo || !serie || !numero || !tpEmis || !codigo)
        return nullKeyArgument(result);
    const belcora::nfe::KeyParts parts{uf, aamm, cnpj, modelo, serie, numero, tpEmis, codigo};
    return generateKey("fncGeraChave_v200", parts, includeCheckDigit != 0, true, result);
}

BELCORA_EXPORT int32_t fncDVNFe(const char* key, char** result) {
    if (!key || !result) return BELCORA_E_UNEXPECTED;
    try {
        const std::string digit = belcora::nfe::fncDVNFe(key);
        *result = mallocCopy(digit);
        return BELCORA_S_OK;
    } catch (...) {
        // A non-digit in the key is this function's only error; the slot stays untouched.
        return BELCORA_E_UNEXPECTED;
    }
}

BELCORA_EXPORT int32_t DllGetClassObject(const void*, const void*, void** object) {
    if (object) *object = nullptr;
    return BELCORA_CLASS_E_CLASSNOTAVAILABLE;
}

BELCORA_EXPORT int32_t DllCanUnloadNow(void) { return BELCORA_S_OK; }
BELCORA_EXPORT int32_t DllRegisterServer(void) { return BELCORA_S_OK; }
BELCORA_EXPORT int32_t DllUnregisterServer(void) { return BELCORA_S_OK; }
