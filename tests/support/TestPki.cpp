/*
 * Makes throwaway keys, X.509 certificates and store folders for the tests with OpenSSL. A request
 * for a certificate ends in Make, which takes a key from a process-wide cache, fills in the
 * certificate and signs it with the CA's key, or with its own when there is no issuer. The store
 * then serializes the identity as PKCS#12 or PEM and writes it through WriteFile, which sets the
 * exact mode. The folders lie inside a temporary folder that its destructor removes, so a returned
 * path is valid only as long as its store object.
 */
#include "tests/support/TestPki.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace esocial::testsupport {

namespace fs = std::filesystem;
using esocial::crypto::Certificate;
using esocial::crypto::PrivateKey;

namespace {

// Takes the oldest error from OpenSSL's queue as the cause, then empties the queue, so leftovers
// of this failure cannot be reported as the cause of a later one.
[[noreturn]] void Fail(const std::string& what) {
    char buffer[256] = "";
    if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, buffer, sizeof buffer);
    ERR_clear_error();
    throw std::runtime_error("test PKI: " + what + " " + buffer);
}

// Generates a key on the first request for a type and slot and hands out the same one afterwards.
// The lock is held during generation too, so two threads asking for one slot cannot make two keys.
// If generation throws, the map keeps an empty entry, which the next call fills.
std::shared_ptr<PrivateKey> CachedKey(TestKeyType type, int slot) {
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::shared_ptr<PrivateKey>> keys;
    std::lock_guard<std::mutex> lock(mutex);
    auto& key = keys[{static_cast<int>(type), slot}];
    if (!key) {
        EVP_PKEY* made = type == TestKeyType::Rsa2048 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048))
                                                      : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        if (made == nullptr) Fail("key generation failed");
        key = PrivateKey::FromHandle(made);
        EVP_PKEY_free(made);
    }
    return key;
}

// The value uses OpenSSL's configuration syntax, so a leading "critical," marks the extension
// critical. X509_add_ext stores a copy, which is why the extension is freed here.
void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (ext == nullptr || X509_add_ext(cert, ext, -1) != 1) Fail(std::string("extension ") + value);
    X509_EXTENSION_free(ext);
}

// Builds a certificate in an order that matters: the public key must be set before the extensions,
// because "hash" is computed from it, and signing comes last because the signature covers all
// other fields. A null issuer gives a self-signed certificate.
TestIdentity Make(const CertificateOptions& options, const TestIdentity* issuer) {
    std::shared_ptr<PrivateKey> key = CachedKey(options.keyType, options.keySlot);
    X509* cert = X509_new();
    X509_set_version(cert, X509_VERSION_3);
    BIGNUM* serial = nullptr;
    if (options.serialDecimal.empty()) {
        serial = BN_new();
        // 63 bits with the top one set give a value from 2^62 to 2^63-1: never zero, and positive
        // in eight bytes.
        BN_rand(serial, 63, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY);
    } else if (BN_dec2bn(&serial, options.serialDecimal.c_str()) == 0) {
        Fail("bad serial " + options.serialDecimal);
    }
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert));
    BN_free(serial);
    X509_NAME* name = X509_get_subject_name(cert);
    // Leaves out an empty field entirely. The arguments -1, -1, 0 mean a NUL-terminated value,
    // appended at the end, as a new name component, so the subject reads C, O, CN.
    auto add = [&](const char* field, const std::string& value) {
        if (!value.empty() &&
            X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                                       -1, -1, 0) != 1) {
            Fail(std::string("name ") + field);
        }
    };
    add("C", options.country);
    add("O", options.organization);
    add("CN", options.commonName);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer->certificate.Native()) : name);
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(options.validFrom.count()));
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(options.validUntil.count()));
    X509_set_pubkey(cert, key->Native());
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer->certificate.Native() : cert, cert, nullptr, nullptr, 0);
    if (options.isCa) {
        AddExtension(cert, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
    } else {
        AddExtension(cert, &ctx, NID_basic_constraints, "CA:FALSE");
        AddExtension(cert, &ctx, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
        AddExtension(cert, &ctx, NID_ext_key_usage, "clientAuth,emailProtection");
    }
    if (options.subjectKeyIdentifier) AddExtension(cert, &ctx, NID_subject_key_identifier, "hash");
    // "always" makes this fail when the issuer has no subject key identifier, so the CA must be
    // made with one.
    if (issuer) AddExtension(cert, &ctx, NID_authority_key_identifier, "keyid:always");
    const PrivateKey& signer = issuer ? *issuer->key : *key;
    if (X509_sign(cert, signer.Native(), EVP_sha256()) == 0) Fail("certificate signing");
    TestIdentity identity{Certificate::FromHandle(cert), key};
    X509_free(cert);
    return identity;
}

}  // namespace

std::string TestIdentity::KeyPem(const std::string& password) const {
    BIO* bio = BIO_new(BIO_s_mem());
    int ok = password.empty()
                 ? PEM_write_bio_PKCS8PrivateKey(bio, key->Native(), nullptr, nullptr, 0, nullptr, nullptr)
                 : PEM_write_bio_PKCS8PrivateKey(bio, key->Native(), EVP_aes_256_cbc(), password.data(),
                                                 static_cast<int>(password.size()), nullptr, nullptr);
    if (ok != 1) Fail("key PEM");
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(length));
    BIO_free(bio);
    return pem;
}

TestPki& TestPki::Shared() {
    static TestPki pki;
    return pki;
}

// The values follow the member order of CertificateOptions, so a member inserted among them shifts
// the rest. Slot 100 keeps the CA's key apart from the default slot 0; otherwise the CA and its
// leaves would share one RSA key.
TestPki::TestPki()
    : ca_(Make(CertificateOptions{"Autoridade Certificadora de Teste", "Teste AC", "BR", {}, -std::chrono::hours(48),
                                  std::chrono::hours(24 * 3650), TestKeyType::Rsa2048, 100, true, true},
               nullptr)) {}

TestIdentity TestPki::Issue(const CertificateOptions& options) const { return Make(options, &ca_); }

TestIdentity TestPki::Signer() const { return Issue(CertificateOptions{}); }

TestIdentity TestPki::ExpiringSoon(int days) const {
    CertificateOptions options;
    options.commonName = "Empresa Teste Expirando";
    // The extra 12 hours keep the count of whole days steady while a test runs: for 3 days the end
    // lies 84 hours ahead, and stays above 72 for the next 12.
    options.validUntil = std::chrono::hours(24 * days + 12);
    return Issue(options);
}

TestIdentity TestPki::Expired() const {
    CertificateOptions options;
    options.commonName = "Empresa Teste Expirado";
    options.validFrom = -std::chrono::hours(24 * 30);
    options.validUntil = -std::chrono::hours(24);
    return Issue(options);
}

TestIdentity TestPki::NonRsa() const {
    CertificateOptions options;
    options.commonName = "Empresa Teste EC";
    options.keyType = TestKeyType::EcP256;
    return Issue(options);
}

void TestPki::WriteCaPem(const fs::path& file) const {
    WriteFile(file, ca_.certificate.Pem(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
}

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/esocial-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken away rights on the folder; without them its entries could not be
    // removed. Errors are ignored because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& file, const std::string& bytes, fs::perms mode) {
    // A new file starts as 0600, so key bytes are not readable by others while being written;
    // fchmod sets the final mode at the end, which the umask does not narrow.
    int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + file.string());
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::system_error(errno, std::generic_category(), "write " + file.string());
        }
        done += static_cast<size_t>(n);
    }
    ::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
}

TestStore::TestStore() : folder_(temp_.Path() / "MY") {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
}

fs::path TestStore::AddPkcs12(const std::string& fileName, const TestIdentity& identity, const Pkcs12Options& options) {
    STACK_OF(X509)* ca = nullptr;
    if (options.includeCa) {
        ca = sk_X509_new_null();
        X509* caCert = TestPki::Shared().Ca().certificate.Native();
        // sk_X509_pop_free below releases one reference per element, so the shared CA certificate
        // needs an extra one to survive.
        X509_up_ref(caCert);
        sk_X509_push(ca, caCert);
    }
    // For the certificate cipher, 0 picks OpenSSL's default and -1 leaves the certificates
    // unencrypted; the other zeros select defaults as well.
    PKCS12* p12 = PKCS12_create(options.password.c_str(), "test", options.includeKey ? identity.key->Native() : nullptr,
                                identity.certificate.Native(), ca, 0, options.encryptCertificates ? 0 : -1, 0, 0, 0);
    sk_X509_pop_free(ca, X509_free);
    if (p12 == nullptr) Fail("PKCS#12 creation");
    unsigned char* der = nullptr;
    int length = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    if (length <= 0) Fail("PKCS#12 encoding");
    std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    fs::path file = folder_ / fileName;
    WriteFile(file, bytes, fs::perms::owner_read | fs::perms::owner_write);
    return file;
}

fs::path TestStore::AddPkcs12(const std::string& fileName, const TestIdentity& identity, const std::string& password) {
    Pkcs12Options options;
    options.password = password;
    return AddPkcs12(fileName, identity, options);
}

fs::path TestStore::AddPem(const std::string& fileName, const TestIdentity& identity, const std::string& keyPassword) {
    fs::path file = folder_ / fileName;
    WriteFile(file, identity.CertificatePem() + identity.KeyPem(keyPassword), fs::perms::owner_read | fs::perms::owner_write);
    return file;
}

fs::path TestStore::AddCertificateOnly(const std::string& fileName, const TestIdentity& identity) {
    fs::path file = folder_ / fileName;
    WriteFile(file, identity.CertificatePem(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    return file;
}

// Keeps a copy of the old value, since setenv may invalidate the pointer from getenv. Objects that
// overlap must die in reverse order, or an older value comes back too early.
ScopedStoreEnvironment::ScopedStoreEnvironment(const fs::path& folder) {
    if (const char* old = std::getenv("ESOCIAL_CERT_STORE")) previous_ = old;
    setenv("ESOCIAL_CERT_STORE", folder.c_str(), 1);
}

ScopedStoreEnvironment::~ScopedStoreEnvironment() {
    if (previous_) {
        setenv("ESOCIAL_CERT_STORE", previous_->c_str(), 1);
    } else {
        unsetenv("ESOCIAL_CERT_STORE");
    }
}

}  // namespace esocial::testsupport
