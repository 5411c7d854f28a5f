// Test certificates, made with OpenSSL when a test runs; no key is ever committed.
//
//   esocial::testsupport::TestPki& pki = TestPki::Shared();   // one CA for the test program
//   auto signer = pki.Signer();                                // RSA 2048, valid, with key
//   TestStore store;                                           // temporary folder, mode 0700
//   store.AddPkcs12("01-signer.pfx", signer, "senha");
//   auto opened = esocial::crypto::CertStore::Open(store.Folder());
//
// Keys are generated once per test program and reused by later certificates of the same kind,
// so a test program pays for a few RSA key generations at most.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace esocial::testsupport {

enum class TestKeyType { Rsa2048, EcP256 };

struct CertificateOptions {
    std::string commonName = "Empresa Teste Assinante";
    std::string organization = "Empresa Teste Ltda";
    std::string country = "BR";
    // Decimal serial of any size; empty gives a fresh 64-bit random serial.
    std::string serialDecimal;
    std::chrono::seconds validFrom = -std::chrono::hours(24);        // relative to now
    std::chrono::seconds validUntil = std::chrono::hours(24 * 365);  // relative to now
    TestKeyType keyType = TestKeyType::Rsa2048;
    // Index of the cached key to use (a different index gives a different key).
    int keySlot = 0;
    bool subjectKeyIdentifier = true;
    bool isCa = false;
};

// A certificate with its key.
struct TestIdentity {
    esocial::crypto::Certificate certificate;
    std::shared_ptr<esocial::crypto::PrivateKey> key;
    std::string CertificatePem() const { return certificate.Pem(); }
    // Unencrypted PKCS#8 PEM of the key; with a password, encrypted (AES-256-CBC).
    std::string KeyPem(const std::string& password = {}) const;
};

class TestPki {
public:
    // One CA per test program (made on first use).
    static TestPki& Shared();
    TestPki();

    const TestIdentity& Ca() const { return ca_; }
    // A certificate issued by the CA.
    TestIdentity Issue(const CertificateOptions& options) const;

    TestIdentity Signer() const;                      // valid for a year, RSA, with SKI
    TestIdentity ExpiringSoon(int days = 3) const;    // validity ends in `days` days (and a half)
    TestIdentity Expired() const;                     // validity ended yesterday
    TestIdentity NonRsa() const;                      // EC P-256 key
    // Writes the CA certificate as PEM (for `xmlsec1 --trusted-pem`, `openssl verify -CAfile`).
    void WriteCaPem(const std::filesystem::path& file) const;

private:
    TestIdentity ca_;
};

// A temporary folder (mode 0700) that is removed with everything in it when the object dies.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes a file with the given mode.
void WriteFile(const std::filesystem::path& file, const std::string& bytes, std::filesystem::perms mode);

// A certificate store folder with the right modes (folder 0700, key files 0600).
class TestStore {
public:
    TestStore();
    const std::filesystem::path& Folder() const { return folder_; }

    struct Pkcs12Options {
        std::string password;            // empty: no password
        bool encryptCertificates = true; // false: certificates readable without the password
        bool includeKey = true;
        bool includeCa = false;
    };
    std::filesystem::path AddPkcs12(const std::string& fileName, const TestIdentity& identity,
                                    const Pkcs12Options& options);
    std::filesystem::path AddPkcs12(const std::string& fileName, const TestIdentity& identity,
                                    const std::string& password = {});
    // PEM with certificate and key (the key encrypted when a password is given).
    std::filesystem::path AddPem(const std::string& fileName, const TestIdentity& identity,
                                 const std::string& keyPassword = {});
    // PEM with the certificate only (no private key), mode 0644.
    std::filesystem::path AddCertificateOnly(const std::string& fileName, const TestIdentity& identity);

private:
    TempFolder temp_;
    std::filesystem::path folder_;
};

// Points ESOCIAL_CERT_STORE at a folder for the lifetime of the object, then restores it.
class ScopedStoreEnvironment {
public:
    explicit ScopedStoreEnvironment(const std::filesystem::path& folder);
    ~ScopedStoreEnvironment();
    ScopedStoreEnvironment(const ScopedStoreEnvironment&) = delete;
    ScopedStoreEnvironment& operator=(const ScopedStoreEnvironment&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace esocial::testsupport
