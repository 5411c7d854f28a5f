// The current user's certificate store "MY".
//
// The store is a folder: $ESOCIAL_CERT_STORE, else $XDG_DATA_HOME/esocial/certs/MY (XDG_DATA_HOME
// defaults to ~/.local/share). Each entry is a file: PKCS#12 (".pfx", ".p12") or PEM (".pem")
// holding a certificate and, normally, its private key. Entries are listed in file-name order
// (byte order of the names); that order is the row order of every certificate list.
//
// The folder and every file that holds a private key must not be accessible by group or others;
// the store refuses to open otherwise, with a message that names the path and the fix.
//
// Passwords (PKCS#12 files, encrypted PEM keys) are asked through a prompt the caller installs.
// A password is used once and wiped; it is never stored or written anywhere. What it opens (the
// private key, and the certificates when they needed it too) is kept in this process's memory
// for that file, for every store and thread, until the process ends: the password of a
// certificate is asked once per process. A file whose size, modification time or content
// changed is asked for again; a wrong password keeps nothing.
//
// Each entry file is read once when the store opens. What listing a file found without any
// password (its certificates and whether it holds a key, never the key) is kept in this
// process's memory the same way, so an unchanged file is not decoded again by later stores; the
// permission checks run on every open.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace esocial::crypto {

// What the prompt is asked for.
struct PasswordRequest {
    std::filesystem::path file;  // the entry's file
    std::string label;           // the certificate's display name when known, else the file name
    int attempt = 1;             // 1 for the first question, 2.. after a wrong password
};

// Returns the password, or nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<std::string>(const PasswordRequest&)>;

// The process-wide prompt used by stores that have none of their own. Without any prompt a
// protected entry cannot be unlocked (PasswordCancelled).
void InstallPasswordPrompt(PasswordPrompt prompt);
PasswordPrompt InstalledPasswordPrompt();

// Drops every key kept after its password opened it; the next use asks again. (The keys are
// dropped at exit as well.)
void ForgetUnlockedKeys();

// Maximum questions for one file before WrongPassword is raised.
inline constexpr int kPasswordAttempts = 3;

class CertStore {
public:
    struct Entry {
        std::filesystem::path file;
        Certificate certificate;
        bool hasPrivateKey = false;   // the file holds a private key (it may still be locked)
        bool protectedByPassword = false;
        std::shared_ptr<PrivateKey> key;  // unlocked key; empty until needed
        // The other certificates of the file (issuers), in file order, for TLS peers that want
        // the chain; empty when the file holds none or they are only readable with the password.
        std::vector<Certificate> chain = {};
    };

    // The folder the store uses, from the environment.
    static std::filesystem::path DefaultFolder();

    // Opens the default folder, or the given one. A missing folder is an empty store.
    // Throws CertStoreError for a folder or key file open to group or others and for an entry
    // that cannot be read (the message names the file). Entries whose certificate is only
    // readable with the password ask for it now (the prompt of the store, else the installed one);
    // a cancelled prompt raises PasswordCancelled.
    static CertStore Open(PasswordPrompt prompt = {});
    static CertStore Open(const std::filesystem::path& folder, PasswordPrompt prompt = {});

    const std::filesystem::path& Folder() const { return folder_; }
    std::size_t Count() const { return entries_.size(); }
    const Entry& At(std::size_t row) const;  // throws std::out_of_range
    const std::vector<Entry>& Entries() const { return entries_; }

    // The private key of a row, unlocked on first use (asks for the password when needed).
    // Throws CryptoError "O certificado selecionado não possui chave privada." for a row without
    // key, PasswordCancelled when the prompt is cancelled, WrongPassword after
    // kPasswordAttempts wrong answers.
    std::shared_ptr<PrivateKey> PrivateKeyOf(std::size_t row);

    void SetPasswordPrompt(PasswordPrompt prompt) { prompt_ = std::move(prompt); }

private:
    CertStore() = default;
    PasswordPrompt Prompt() const;

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    PasswordPrompt prompt_;
};

// Message for a row without private key.
inline constexpr const char* kNoPrivateKeyMessage = "O certificado selecionado não possui chave privada.";

// Reads one entry file as the store does (no permission check); for tools and tests.
CertStore::Entry ReadStoreEntry(const std::filesystem::path& file, const PasswordPrompt& prompt);

}  // namespace esocial::crypto
