// Test certificates made at test time with OpenSSL: a CA that the mock server trusts for
// client certificates and that the client trusts for the server, a server certificate for
// 127.0.0.1, a client certificate, and a second, unknown CA with its own server certificate.
// Everything lives in a private temporary folder removed with the object.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace esocial::testing {

struct KeyDeleter { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct CertDeleter { void operator()(X509 *c) const { X509_free(c); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

struct Issued {
    KeyPtr key;
    CertPtr cert;
};

KeyPtr makeRsaKey(int bits = 2048);
KeyPtr makeEcKey();   // P-256: quick to make, for the CAs and servers
// Signs a certificate for `subjectCn` with `issuer` (self-signed when issuer is null).
// `ca` marks a CA; `altIp` adds an IP subject alternative name; validity in days from now
// (may be negative for the start).
Issued issue(const std::string &subjectCn, const Issued *issuer, bool ca, const std::string &altIp,
             long notBeforeDays, long notAfterDays, const std::string &organisation = "", bool rsa = true);

std::string toPem(X509 *cert);
std::string toPem(EVP_PKEY *key);
std::string sha256Hex(X509 *cert);
void writeFile(const std::string &path, const std::string &data, unsigned mode);

std::string readFile(const std::string &path);

// A private temporary folder, removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string &prefix = "esocial-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class TestPki {
public:
    TestPki();
    TestPki(const TestPki &) = delete;
    TestPki &operator=(const TestPki &) = delete;

    const std::string &folder() const { return folder_.path(); }
    std::string caFile() const { return folder_ / "ca.pem"; }            // the trusted test CA
    std::string storeFolder() const { return folder_ / "store/MY"; }     // mode 0700, one entry

    Issued ca, server, client;        // client: in the store
    Issued unknownCa, unknownServer;  // a server certificate nobody trusts
    Issued otherHostServer;           // trusted CA, but issued for another host name

private:
    TempFolder folder_{"esocial-pki"};
};

}  // namespace esocial::testing
