// The certificates of the HTTPS tests, built on the shared test-certificate maker: its CA and a
// client certificate (RSA) in a store folder, plus what only HTTPS needs: server certificates
// for 127.0.0.1 issued by that CA, and a second, unknown CA with a server certificate of its own.
// Everything is made when a test runs and lives in temporary folders removed with the object.
#pragma once

#include "tests/support/TestPki.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace esocial::testing {

using esocial::testsupport::TempFolder;

struct KeyDeleter { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct CertDeleter { void operator()(X509 *c) const { X509_free(c); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

struct Issued {
    KeyPtr key;
    CertPtr cert;
};

// Signs a certificate for `subjectCn` with `issuer` (self-signed when issuer is null), with an
// EC P-256 key. `ca` marks a CA; `altIp` adds IP and "localhost" subject alternative names.
Issued issue(const std::string &subjectCn, const Issued *issuer, bool ca, const std::string &altIp);

std::string toPem(X509 *cert);
std::string sha256Hex(X509 *cert);   // upper-case hex
std::string readFile(const std::string &path);

class TestPki {
public:
    TestPki();
    TestPki(const TestPki &) = delete;
    TestPki &operator=(const TestPki &) = delete;

    std::string folder() const { return folder_.Path().string(); }
    std::string caFile() const { return (folder_ / "ca.pem").string(); }   // the trusted test CA
    std::string storeFolder() const { return store_.Folder().string(); }   // one entry: client

    Issued ca, server, client;        // client: the store's only entry
    Issued unknownCa, unknownServer;  // a server certificate nobody trusts
    Issued otherHostServer;           // trusted CA, but issued for another host name

private:
    esocial::testsupport::TestPki maker_;
    esocial::testsupport::TestStore store_;
    TempFolder folder_;
};

}  // namespace esocial::testing
