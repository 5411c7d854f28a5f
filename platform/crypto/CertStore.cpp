#include "platform/crypto/CertStore.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/OpenSslHandles.h"

namespace esocial::crypto {

namespace fs = std::filesystem;

namespace {

std::mutex g_promptMutex;
PasswordPrompt g_prompt;

using detail::BioPtr;
using detail::P12Ptr;
using detail::PkeyPtr;
using detail::X509Ptr;

enum class EntryKind { Pkcs12, Pem, None };

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

EntryKind KindOf(const fs::path& file) {
    std::string ext = Lower(file.extension().string());
    if (ext == ".pfx" || ext == ".p12") return EntryKind::Pkcs12;
    if (ext == ".pem") return EntryKind::Pem;
    return EntryKind::None;
}

std::string ModeText(mode_t mode) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
    return buffer;
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CertStoreError("Não foi possível ler o arquivo de certificado \"" + file.string() + "\".");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Secret text that is wiped when it goes out of scope.
struct Password {
    std::string text;
    ~Password() { Wipe(text); }
};

// What identifies one state of an entry file: a file whose size, modification time or content
// differs is another file for the keys kept below.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    Bytes contentHash;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const fs::path& file, const std::string& bytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uintmax_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.contentHash = Digest(DigestAlgorithm::SHA256, std::string_view(bytes));
    if (stamp.size != bytes.size()) return std::nullopt;  // the file changed while it was read
    return stamp;
}

// What was learnt from one state of each entry file, kept in this process's memory for the
// next reads of the unchanged file. Shared by every store and thread.
template <typename T>
class PerFileState {
public:
    std::optional<T> Find(const fs::path& file, const FileStamp& stamp) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = kept_.find(file.string());
        if (found == kept_.end() || !(found->second.first == stamp)) return std::nullopt;
        return found->second.second;
    }
    void Keep(const fs::path& file, const FileStamp& stamp, T state) {
        std::lock_guard<std::mutex> lock(mutex_);
        kept_.insert_or_assign(file.string(), std::make_pair(stamp, std::move(state)));
    }
    void Clear() {
        std::map<std::string, std::pair<FileStamp, T>> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(kept_);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<FileStamp, T>> kept_;
};

// A key opened with its password, and what else the password revealed.
struct KeptUnlock {
    std::shared_ptr<PrivateKey> key;
    std::optional<Certificate> certificate;  // set when the certificate itself needed the password
    std::vector<Certificate> chain;
};

// Keys opened with a password, so that one password serves every later use of the certificate.
// They are released (their memory wiped by OpenSSL) when the process ends.
PerFileState<KeptUnlock>& Kept() {
    // OpenSSL's own clean-up at exit must run after the kept keys are released.
    [[maybe_unused]] static const int openSsl = OPENSSL_init_crypto(0, nullptr);
    static PerFileState<KeptUnlock> keys;
    return keys;
}

// What listing an entry file found when no password was needed (certificate, chain, whether a
// key is there), so that the unchanged file is listed later without decoding its certificates
// again. Only public parts are kept: never a key.
PerFileState<CertStore::Entry>& Listed() {
    static PerFileState<CertStore::Entry> listed;
    return listed;
}

fs::path KeptName(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    return error ? file : absolute.lexically_normal();
}

// Whether the entry file may hold a private key (every PKCS#12 file; PEM files with a key block).
bool HoldsKey(const std::string& bytes, EntryKind kind) {
    return kind == EntryKind::Pkcs12 || bytes.find("PRIVATE KEY-----") != std::string::npos;
}

void CheckKeyFileMode(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        throw CertStoreError("Não foi possível ler o arquivo de certificado \"" + file.string() + "\".");
    }
    if ((st.st_mode & 077) != 0) {
        throw CertStoreError("O arquivo de certificado \"" + file.string() +
                             "\" guarda uma chave privada e não pode ser acessível pelo grupo ou por outros usuários "
                             "(permissões " + ModeText(st.st_mode) + "). Corrija com: chmod 600 \"" + file.string() + "\"");
    }
}

// Reads an entry file once for the store. A file that holds a private key must not be open to
// group or others: a PKCS#12 file is checked before it is read, a PEM file once its content
// shows a key block.
std::string ReadEntryFile(const fs::path& file) {
    const EntryKind kind = KindOf(file);
    if (kind == EntryKind::Pkcs12) CheckKeyFileMode(file);
    std::string bytes = ReadWhole(file);
    if (kind != EntryKind::Pkcs12 && HoldsKey(bytes, kind)) {
        try {
            CheckKeyFileMode(file);
        } catch (...) {
            OPENSSL_cleanse(bytes.data(), bytes.size());
            throw;
        }
    }
    return bytes;
}

// Wipes the text when it goes out of scope, on errors as well.
struct WipeOnExit {
    std::string& text;
    ~WipeOnExit() { OPENSSL_cleanse(text.data(), text.size()); }
};

void LoadLegacyProvider() {
    // Certificates exported by other systems often use the older PKCS#12 ciphers.
    // Loaded once and released at exit.
    struct Legacy {
        OSSL_PROVIDER* provider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        ~Legacy() {
            if (provider != nullptr) OSSL_PROVIDER_unload(provider);
        }
    };
    static Legacy legacy;
    ClearOpenSslErrors();
}

// Runs `attempt` with the passwords the prompt gives until it succeeds.
template <typename Attempt>
auto WithPassword(const PasswordPrompt& prompt, const fs::path& file, const std::string& label, Attempt attempt) {
    for (int round = 1; round <= kPasswordAttempts; ++round) {
        std::optional<std::string> answer;
        if (prompt) answer = prompt(PasswordRequest{file, label, round});
        if (!answer) throw PasswordCancelled("A senha do certificado \"" + label + "\" não foi informada; operação cancelada.");
        Password password{std::move(*answer)};
        Wipe(*answer);
        auto result = attempt(password.text.c_str());
        ClearOpenSslErrors();
        if (result) return result;
    }
    throw WrongPassword("Senha incorreta para o certificado \"" + label + "\".");
}

P12Ptr ParsePkcs12(const std::string& bytes, const fs::path& file) {
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
    P12Ptr p12(d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size())));
    ClearOpenSslErrors();
    if (!p12) throw CertStoreError("O arquivo \"" + file.string() + "\" não é um arquivo PKCS#12 válido.");
    return p12;
}

struct Unlocked {
    PkeyPtr key;
    X509Ptr cert;
    std::vector<Certificate> chain;
    explicit operator bool() const { return cert != nullptr || key != nullptr; }
};

// Full parse with a password (nullptr: no password). Empty result when the password is wrong.
Unlocked UnlockPkcs12(PKCS12* p12, const char* password) {
    if (PKCS12_mac_present(p12) && PKCS12_verify_mac(p12, password, -1) != 1 &&
        !(password != nullptr && *password == '\0' && PKCS12_verify_mac(p12, nullptr, 0) == 1)) {
        ClearOpenSslErrors();
        return {};
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    if (PKCS12_parse(p12, password, &key, &cert, &ca) != 1) {
        ClearOpenSslErrors();
        return {};
    }
    Unlocked result{PkeyPtr(key), X509Ptr(cert), {}};
    if (!result.cert && ca != nullptr && sk_X509_num(ca) > 0) {
        // A file with certificates only: the first one is the entry's certificate.
        result.cert.reset(sk_X509_shift(ca));
    }
    for (int i = 0; ca != nullptr && i < sk_X509_num(ca); ++i) result.chain.push_back(Certificate::FromHandle(sk_X509_value(ca, i)));
    sk_X509_pop_free(ca, X509_free);
    return result;
}

// What can be seen of a password-protected PKCS#12 without its password: the certificates kept
// in plain safe contents and whether a key bag is there.
struct PlainView {
    X509Ptr cert;
    std::vector<Certificate> chain;
    bool keyBag = false;
    bool encryptedParts = false;
};

PlainView PeekPkcs12(PKCS12* p12) {
    PlainView view;
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
    if (safes == nullptr) {
        ClearOpenSslErrors();
        return view;
    }
    std::vector<std::pair<X509Ptr, std::string>> certs;  // certificate and its local key id
    std::string keyId;
    for (int i = 0; i < sk_PKCS7_num(safes); ++i) {
        PKCS7* safe = sk_PKCS7_value(safes, i);
        int nid = OBJ_obj2nid(safe->type);
        if (nid != NID_pkcs7_data) {
            view.encryptedParts = true;
            continue;
        }
        STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(safe);
        if (bags == nullptr) continue;
        for (int b = 0; b < sk_PKCS12_SAFEBAG_num(bags); ++b) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, b);
            const ASN1_OCTET_STRING* localId = PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID) != nullptr
                                                   ? PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID)->value.octet_string
                                                   : nullptr;
            std::string id = localId ? std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(localId)),
                                                   static_cast<std::size_t>(ASN1_STRING_length(localId)))
                                     : std::string();
            int bagNid = PKCS12_SAFEBAG_get_nid(bag);
            if (bagNid == NID_keyBag || bagNid == NID_pkcs8ShroudedKeyBag) {
                view.keyBag = true;
                if (keyId.empty()) keyId = id;
            } else if (bagNid == NID_certBag && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
                if (X509* cert = PKCS12_SAFEBAG_get1_cert(bag)) certs.emplace_back(X509Ptr(cert), id);
            }
        }
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(safes, PKCS7_free);
    ClearOpenSslErrors();
    for (auto& [cert, id] : certs) {
        if (!keyId.empty() && id == keyId) {
            view.cert = std::move(cert);
            break;
        }
    }
    if (!view.cert && !certs.empty()) view.cert = std::move(certs.front().first);
    for (auto& [cert, id] : certs) {
        if (cert) view.chain.push_back(Certificate::FromHandle(cert.get()));
    }
    return view;
}

struct PemParts {
    std::vector<Certificate> certificates;
    std::string keyBlock;  // the first private key block, PEM text
    bool keyEncrypted = false;
};

// Splits a PEM file into its certificates and its first key block. With `certificatesToo`
// false only the key block is taken (the entry's certificates were read when the store opened).
PemParts SplitPem(const std::string& text, const fs::path& file, bool certificatesToo = true) {
    PemParts parts;
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    for (;;) {
        char* name = nullptr;
        char* header = nullptr;
        unsigned char* data = nullptr;
        long length = 0;
        if (PEM_read_bio(bio.get(), &name, &header, &data, &length) != 1) break;
        std::string type(name);
        std::string headers(header);
        if (!certificatesToo && (type == "CERTIFICATE" || type == "X509 CERTIFICATE")) {
            // skipped: decoding a certificate costs more than everything else here
        } else if (type == "CERTIFICATE" || type == "X509 CERTIFICATE") {
            try {
                parts.certificates.push_back(Certificate::FromDer(std::span<const std::uint8_t>(data, static_cast<std::size_t>(length))));
            } catch (const CryptoError&) {
                OPENSSL_free(name);
                OPENSSL_free(header);
                OPENSSL_free(data);
                throw CertStoreError("O arquivo \"" + file.string() + "\" contém um certificado inválido.");
            }
        } else if (type.size() >= 11 && type.compare(type.size() - 11, 11, "PRIVATE KEY") == 0 && parts.keyBlock.empty()) {
            parts.keyEncrypted = type == "ENCRYPTED PRIVATE KEY" || headers.find("ENCRYPTED") != std::string::npos;
            BioPtr out(BIO_new(BIO_s_mem()));
            PEM_write_bio(out.get(), name, header, data, length);
            char* pem = nullptr;
            long pemLength = BIO_get_mem_data(out.get(), &pem);
            parts.keyBlock.assign(pem, static_cast<std::size_t>(pemLength));
            OPENSSL_cleanse(pem, static_cast<std::size_t>(pemLength));
        }
        if (data != nullptr) OPENSSL_cleanse(data, static_cast<std::size_t>(length));
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(data);
    }
    ClearOpenSslErrors();
    return parts;
}

int PemPasswordCallback(char* buffer, int size, int, void* user) {
    const char* password = static_cast<const char*>(user);
    if (password == nullptr) return 0;
    int length = static_cast<int>(std::strlen(password));
    if (length > size) return -1;
    std::memcpy(buffer, password, static_cast<std::size_t>(length));
    return length;
}

// Decodes the block as an RSA key: with the key type named, OpenSSL tries only the RSA decoders,
// about a quarter of the work of a search through every key type. Null when it is not one (or
// the password is wrong).
PkeyPtr ReadPemRsaKey(const std::string& block, const char* password) {
    EVP_PKEY* key = nullptr;
    OSSL_DECODER_CTX* context = OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", nullptr, "RSA", OSSL_KEYMGMT_SELECT_KEYPAIR,
                                                              nullptr, nullptr);
    if (context == nullptr) return nullptr;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(block.data());
    std::size_t length = block.size();
    bool ok = password == nullptr || OSSL_DECODER_CTX_set_passphrase(context, reinterpret_cast<const unsigned char*>(password),
                                                                     std::strlen(password)) == 1;
    ok = ok && OSSL_DECODER_from_data(context, &data, &length) == 1;
    OSSL_DECODER_CTX_free(context);
    PkeyPtr result(ok ? key : nullptr);
    if (!ok) EVP_PKEY_free(key);
    ClearOpenSslErrors();
    return result;
}

PkeyPtr ReadPemKey(const std::string& block, const char* password) {
    if (PkeyPtr rsa = ReadPemRsaKey(block, password)) return rsa;
    // Any other key type, through OpenSSL's general search.
    BioPtr bio(BIO_new_mem_buf(block.data(), static_cast<int>(block.size())));
    PkeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPasswordCallback, const_cast<char*>(password)));
    ClearOpenSslErrors();
    return key;
}

std::string LabelOf(const fs::path& file, const Certificate* certificate) {
    if (certificate != nullptr) {
        std::string name = certificate->Subject().DisplayName();
        if (!name.empty()) return name;
    }
    return file.filename().string();
}

void CheckMatch(const PrivateKey& key, const Certificate& certificate, const fs::path& file) {
    if (!key.Matches(certificate)) {
        throw CertStoreError("A chave privada do arquivo \"" + file.string() + "\" não corresponde ao certificado.");
    }
}

// Reads the private key of an entry from its file. A key that needed a password is kept for
// the rest of the process; the next reads of the unchanged file take it without asking.
std::shared_ptr<PrivateKey> LoadKey(const CertStore::Entry& entry, const PasswordPrompt& prompt) {
    std::string bytes = ReadEntryFile(entry.file);
    WipeOnExit wipe{bytes};
    const std::optional<FileStamp> stamp = StampOf(entry.file, bytes);
    const fs::path name = KeptName(entry.file);
    if (stamp) {
        if (std::optional<KeptUnlock> kept = Kept().Find(name, *stamp); kept && kept->key && kept->key->Matches(entry.certificate)) {
            return kept->key;
        }
    }
    std::string label = LabelOf(entry.file, &entry.certificate);
    std::shared_ptr<PrivateKey> key;
    bool asked = false;
    if (KindOf(entry.file) == EntryKind::Pkcs12) {
        LoadLegacyProvider();
        P12Ptr p12 = ParsePkcs12(bytes, entry.file);
        Unlocked unlocked = UnlockPkcs12(p12.get(), "");
        if (!unlocked) {
            asked = true;
            unlocked = WithPassword(prompt, entry.file, label, [&](const char* password) { return UnlockPkcs12(p12.get(), password); });
        }
        if (!unlocked.key) throw CryptoError(kNoPrivateKeyMessage);
        key = PrivateKey::FromHandle(unlocked.key.get());
    } else {
        PemParts parts = SplitPem(bytes, entry.file, false);
        OPENSSL_cleanse(bytes.data(), bytes.size());
        if (parts.keyBlock.empty()) throw CryptoError(kNoPrivateKeyMessage);
        Password block{std::move(parts.keyBlock)};
        asked = parts.keyEncrypted;
        PkeyPtr pkey = parts.keyEncrypted ? WithPassword(prompt, entry.file, label, [&](const char* password) {
                                                 return ReadPemKey(block.text, password);
                                             })
                                          : ReadPemKey(block.text, nullptr);
        if (!pkey) throw CertStoreError("A chave privada do arquivo \"" + entry.file.string() + "\" é inválida.");
        key = PrivateKey::FromHandle(pkey.get());
    }
    OPENSSL_cleanse(bytes.data(), bytes.size());
    CheckMatch(*key, entry.certificate, entry.file);
    if (asked && stamp) Kept().Keep(name, *stamp, KeptUnlock{key, std::nullopt, {}});
    return key;
}

}  // namespace

void InstallPasswordPrompt(PasswordPrompt prompt) {
    std::lock_guard<std::mutex> lock(g_promptMutex);
    g_prompt = std::move(prompt);
}

void ForgetUnlockedKeys() { Kept().Clear(); }

PasswordPrompt InstalledPasswordPrompt() {
    std::lock_guard<std::mutex> lock(g_promptMutex);
    return g_prompt;
}

fs::path CertStore::DefaultFolder() {
    if (const char* store = std::getenv("ESOCIAL_CERT_STORE"); store != nullptr && *store != '\0') return store;
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
        }
        data = fs::path(home != nullptr ? home : "/") / ".local" / "share";
    }
    return data / "esocial" / "certs" / "MY";
}

namespace {

// The entry of a file from its bytes (wiped here). `stamp` identifies this state of the file;
// `withoutPassword` tells whether the entry was read without asking or using a password.
CertStore::Entry EntryFromBytes(const fs::path& file, std::string& bytes, const PasswordPrompt& prompt,
                                const std::optional<FileStamp>& stamp, bool& withoutPassword) {
    WipeOnExit wipe{bytes};
    withoutPassword = true;
    if (KindOf(file) == EntryKind::Pkcs12) {
        LoadLegacyProvider();
        P12Ptr p12 = ParsePkcs12(bytes, file);
        OPENSSL_cleanse(bytes.data(), bytes.size());
        if (Unlocked open = UnlockPkcs12(p12.get(), ""); open.cert) {
            // No password: the key is read again from the file when it is needed.
            return CertStore::Entry{file, Certificate::FromHandle(open.cert.get()), open.key != nullptr, false, nullptr,
                                    std::move(open.chain)};
        }
        PlainView view = PeekPkcs12(p12.get());
        if (view.cert) {
            return CertStore::Entry{file, Certificate::FromHandle(view.cert.get()), view.keyBag || view.encryptedParts,
                                    true, nullptr, std::move(view.chain)};
        }
        // The certificate itself is encrypted: the password is needed to list it. What it
        // unlocks is kept in this process, so the unchanged file is listed later without asking.
        withoutPassword = false;
        const fs::path name = KeptName(file);
        if (stamp) {
            if (std::optional<KeptUnlock> kept = Kept().Find(name, *stamp); kept && kept->certificate) {
                return CertStore::Entry{file, *kept->certificate, kept->key != nullptr, true, kept->key, kept->chain};
            }
        }
        Unlocked unlocked = WithPassword(prompt, file, file.filename().string(),
                                         [&](const char* password) { return UnlockPkcs12(p12.get(), password); });
        if (!unlocked.cert) throw CertStoreError("O arquivo \"" + file.string() + "\" não contém certificado.");
        CertStore::Entry entry{file, Certificate::FromHandle(unlocked.cert.get()), unlocked.key != nullptr, true, nullptr,
                               std::move(unlocked.chain)};
        if (unlocked.key) {
            entry.key = PrivateKey::FromHandle(unlocked.key.get());
            CheckMatch(*entry.key, entry.certificate, file);
        }
        if (stamp) Kept().Keep(name, *stamp, KeptUnlock{entry.key, entry.certificate, entry.chain});
        return entry;
    }
    PemParts parts = SplitPem(bytes, file);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    bool hasKey = !parts.keyBlock.empty();
    Wipe(parts.keyBlock);
    if (parts.certificates.empty()) throw CertStoreError("O arquivo \"" + file.string() + "\" não contém certificado.");
    std::vector<Certificate> chain(parts.certificates.begin() + 1, parts.certificates.end());
    return CertStore::Entry{file, parts.certificates.front(), hasKey, parts.keyEncrypted, nullptr, std::move(chain)};
}

}  // namespace

CertStore::Entry ReadStoreEntry(const fs::path& file, const PasswordPrompt& prompt) {
    std::string bytes = ReadWhole(file);
    const std::optional<FileStamp> stamp = StampOf(file, bytes);
    bool withoutPassword = true;
    return EntryFromBytes(file, bytes, prompt, stamp, withoutPassword);
}

CertStore CertStore::Open(PasswordPrompt prompt) { return Open(DefaultFolder(), std::move(prompt)); }

CertStore CertStore::Open(const fs::path& folder, PasswordPrompt prompt) {
    CertStore store;
    store.folder_ = folder;
    store.prompt_ = std::move(prompt);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return store;  // no folder: no certificates
    if (!S_ISDIR(st.st_mode)) {
        throw CertStoreError("O repositório de certificados \"" + folder.string() + "\" não é uma pasta.");
    }
    if ((st.st_mode & 077) != 0) {
        throw CertStoreError("A pasta de certificados \"" + folder.string() +
                             "\" não pode ser acessível pelo grupo ou por outros usuários (permissões " +
                             ModeText(st.st_mode) + "). Corrija com: chmod 700 \"" + folder.string() + "\"");
    }
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
        const fs::path& path = item.path();
        std::string name = path.filename().string();
        if (name.empty() || name[0] == '.' || KindOf(path) == EntryKind::None) continue;
        if (!item.is_regular_file()) continue;
        files.push_back(path);
    }
    if (error) throw CertStoreError("Não foi possível ler a pasta de certificados \"" + folder.string() + "\".");
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    PasswordPrompt ask = store.Prompt();
    for (const fs::path& file : files) {
        // Each file is read once; an unchanged file listed before without a password is not
        // decoded again.
        std::string bytes = ReadEntryFile(file);
        WipeOnExit wipe{bytes};
        const std::optional<FileStamp> stamp = StampOf(file, bytes);
        const fs::path name = KeptName(file);
        if (stamp) {
            if (std::optional<Entry> listed = Listed().Find(name, *stamp)) {
                listed->file = file;
                store.entries_.push_back(std::move(*listed));
                continue;
            }
        }
        bool withoutPassword = true;
        Entry entry = EntryFromBytes(file, bytes, ask, stamp, withoutPassword);
        if (stamp && withoutPassword && !entry.key) Listed().Keep(name, *stamp, entry);
        store.entries_.push_back(std::move(entry));
    }
    return store;
}

PasswordPrompt CertStore::Prompt() const { return prompt_ ? prompt_ : InstalledPasswordPrompt(); }

const CertStore::Entry& CertStore::At(std::size_t row) const {
    if (row >= entries_.size()) throw std::out_of_range("Certificate row out of range");
    return entries_[row];
}

std::shared_ptr<PrivateKey> CertStore::PrivateKeyOf(std::size_t row) {
    if (row >= entries_.size()) throw std::out_of_range("Certificate row out of range");
    Entry& entry = entries_[row];
    if (entry.key) return entry.key;
    if (!entry.hasPrivateKey) throw CryptoError(kNoPrivateKeyMessage);
    entry.key = LoadKey(entry, Prompt());
    return entry.key;
}

}  // namespace esocial::crypto
