// The private temporary file of a text call. The call signs the document in memory; the file
// ("esocial~XXXXXX.xml" in the user's temporary folder, mode 0600, holding the caller's text) is
// written only when the call stops to ask the user something (certificate dialog, password,
// error box), the only moments anyone can see a call in progress, and removed when the call ends.
#pragma once

#include <string>

namespace belcora {

class CallTempFile {
public:
    // Becomes the running call's file (one call at a time); nothing is written yet.
    explicit CallTempFile(std::string contents);
    ~CallTempFile();  // removes the file when it was written
    CallTempFile(const CallTempFile&) = delete;
    CallTempFile& operator=(const CallTempFile&) = delete;

    // Creates the file once (exclusively, mode 0600). Throws std::runtime_error.
    void write();
    // The text the file holds (or would hold).
    const std::string& contents() const { return contents_; }
    // Takes the text away, once nothing will be asked of the user any more (the file, when it
    // was written, stays until the call ends).
    std::string takeContents() { return std::move(contents_); }
    // Empty until written.
    const std::string& path() const { return path_; }

private:
    std::string contents_;
    std::string path_;
    CallTempFile* previous_;
};

// Called before the running call shows anything to the user: writes the call's temporary file
// when the call has one.
void beforeAskingTheUser();

}  // namespace belcora
