/*
 * Holds one RSA key and its certificate, generated in memory or read from two PEM files, and signs
 * documents with them. The constructors do the key work and throw when it fails, so repeated
 * signing calls cost only parsing, signing and writing.
 */
#include "BenchSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <optional>
#include <stdexcept>

#include "form/SignatureProfile.h"
#include "form/TfrmMain.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace belcora::bench {

struct BenchSigner::State {
    std::shared_ptr<esocial::crypto::PrivateKey> key;
    std::optional<esocial::crypto::Certificate> certificate;
};

namespace {

// A self-signed RSA 2048 certificate for the benchmark's signatures.
X509* selfSigned(EVP_PKEY* key) {
    X509* cert = X509_new();
    if (!cert) return nullptr;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago (-3600 s) until a day from now (86400 s).
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Bench Signer"), -1, -1, 0);
    // Issuer equals subject, as a self-signed certificate needs. The name is copied here, so the
    // CN must be added before, and signing comes last because the signature covers these fields.
    X509_set_issuer_name(cert, name);
    if (X509_sign(cert, key, EVP_sha256()) <= 0) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

}  // namespace

BenchSigner::BenchSigner() : state_(std::make_unique<State>()) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = key ? selfSigned(key) : nullptr;
    if (!cert) {
        EVP_PKEY_free(key);
        throw std::runtime_error("cannot make the benchmark's key and certificate");
    }
    state_->key = esocial::crypto::PrivateKey::FromHandle(key);
    state_->certificate = esocial::crypto::Certificate::FromHandle(cert);
    // The local handles are released here, so the wrappers must hold references of their own.
    X509_free(cert);
    EVP_PKEY_free(key);
}

BenchSigner::BenchSigner(const std::string& keyPemFile, const std::string& certPemFile)
    : state_(std::make_unique<State>()) {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    if (BIO* in = BIO_new_file(keyPemFile.c_str(), "r")) {
        key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
        BIO_free(in);
    }
    if (BIO* in = BIO_new_file(certPemFile.c_str(), "r")) {
        cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
        BIO_free(in);
    }
    if (key && cert) {
        state_->key = esocial::crypto::PrivateKey::FromHandle(key);
        state_->certificate = esocial::crypto::Certificate::FromHandle(cert);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    // Key and certificate are set together above, so an empty key also reveals a certificate that
    // could not be read.
    if (!state_->key) throw std::runtime_error("cannot read the key and certificate " + keyPemFile + ", " + certPemFile);
}

// Defined here because unique_ptr needs the complete State to delete it.
BenchSigner::~BenchSigner() = default;

std::string BenchSigner::sign(const std::string& bytes) {
    // A fresh form for each call keeps one document's content out of the next.
    TfrmMain form;
    form.loadFromBytes(bytes);
    signWithKey(form, *state_->certificate, state_->key);
    return form.serialize();
}

}  // namespace belcora::bench
