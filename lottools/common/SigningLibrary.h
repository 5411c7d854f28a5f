// The signing library as the lot tool binds it: libbelcora.so, loaded from the program's own
// folder when the program starts, and its fncAssinarXML.
#pragma once

#include <string>
#include <vector>

struct BelcoraStringList;
struct BelcoraText;

namespace esocial::lottools {

class SigningLibrary {
public:
    using SignFn = int (*)(BelcoraStringList*, BelcoraText*);

    // Loads `path` (default: libbelcora.so beside the running program). Throws
    // std::runtime_error saying what is missing when the library or its export is absent.
    explicit SigningLibrary(const std::string& path = {});
    ~SigningLibrary();
    SigningLibrary(const SigningLibrary&) = delete;
    SigningLibrary& operator=(const SigningLibrary&) = delete;

    static std::string defaultPath();

    // Outcome of signing one document.
    struct Result {
        bool signedOk = false;        // the text is a signed document
        std::string text;             // the signed document, or the library's "-1"/"-2" text
        std::string reason;           // without a signed document: what the library said about it
    };

    // Signs the document whose file contents are `fileBytes`, as fncAssinarXML does: the
    // lines of the file go in, the signed text comes back. The library tells why it did not
    // sign only on standard error: what it writes there during the call is passed on and kept
    // in `reason`. Throws std::runtime_error when the library reports a failure status.
    Result sign(const std::string& fileBytes);

private:
    void* handle_ = nullptr;
    SignFn sign_ = nullptr;
};

}  // namespace esocial::lottools
