/*
 * Builds in memory the certificates the HTTPS tests need. The test CA and the client certificate
 * come from the shared maker and are taken over by reference, while issue() makes the server
 * certificates and the unknown CA. The constructor ties these together, and its order matters
 * because each issuer must exist before it signs.
 */
#include "TestPki.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace esocial::testing {
namespace {

void addExt(X509 *cert, X509 *issuer, int nid, const char *value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The "hash" key identifier is computed from the certificate's public key, so the key must be
    // set before extensions are added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext() stores a copy, so this one is freed here.
    X509_EXTENSION_free(ext);
}

// Shares the maker's objects (new references).
Issued adopt(const esocial::testsupport::TestIdentity &identity) {
    Issued out;
    X509 *cert = identity.certificate.Native();
    EVP_PKEY *key = identity.key->Native();
    // Both the maker and the returned object free what they hold; the extra references keep that
    // from being a double free.
    X509_up_ref(cert);
    EVP_PKEY_up_ref(key);
    out.cert.reset(cert);
    out.key.reset(key);
    return out;
}

}  // namespace

Issued issue(const std::string &subjectCn, const Issued *issuer, bool ca, const std::string &altIp) {
    // Shared by all calls, so certificates made here in one run get different serial numbers, from
    // 0x1001 up.
    static long serial = 0x1000;
    Issued out;
    out.key.reset(EVP_EC_gen("P-256"));
    if (!out.key) throw std::runtime_error("EC key generation failed");
    out.cert.reset(X509_new());
    X509 *c = out.cert.get();
    // The value 2 stands for X.509 version 3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), ++serial);
    // Valid from one day ago, so a slightly wrong clock does not make it "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(c), -86400L);
    X509_gmtime_adj(X509_getm_notAfter(c), 365 * 86400L);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(subjectCn.c_str()), -1, -1, 0);
    // A self-signed certificate is its own issuer, so its subject must be filled in before the
    // issuer name is copied from it.
    X509 *issuerCert = issuer ? issuer->cert.get() : c;
    X509_set_issuer_name(c, X509_get_subject_name(issuerCert));
    X509_set_pubkey(c, out.key.get());
    addExt(c, issuerCert, NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExt(c, issuerCert, NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    addExt(c, issuerCert, NID_subject_key_identifier, "hash");
    if (!ca) addExt(c, issuerCert, NID_ext_key_usage, "serverAuth");
    if (!altIp.empty()) addExt(c, issuerCert, NID_subject_alt_name, ("IP:" + altIp + ",DNS:localhost").c_str());
    EVP_PKEY *signKey = issuer ? issuer->key.get() : out.key.get();
    // Signing comes last because the signature covers everything set above.
    if (X509_sign(c, signKey, EVP_sha256()) <= 0) throw std::runtime_error("certificate signing failed");
    return out;
}

std::string toPem(X509 *cert) {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char *data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    std::string text(data, static_cast<size_t>(len));
    BIO_free(bio);
    return text;
}

std::string sha256Hex(X509 *cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    X509_digest(cert, EVP_sha256(), md, &len);
    std::string hex;
    // Two digits and the closing zero. SHA-256 has 32 bytes, so the result has 64 characters.
    char buf[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", md[i]);
        hex += buf;
    }
    return hex;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TestPki::TestPki() {
    esocial::testsupport::CertificateOptions options;
    options.commonName = "EMPRESA TESTE LTDA:12345678000199";
    options.organization = "Empresa Teste";
    const auto clientIdentity = maker_.Issue(options);   // RSA 2048, as eSocial certificates are
    store_.AddPem("01-empresa.pem", clientIdentity);
    maker_.WriteCaPem(caFile());
    // Must come before the issue() calls that sign with &ca.
    ca = adopt(maker_.Ca());
    client = adopt(clientIdentity);
    server = issue("127.0.0.1", &ca, false, "127.0.0.1");
    unknownCa = issue("Autoridade Desconhecida", nullptr, true, "");
    // Same name and address as the good server, so its issuer is what a client must object to.
    unknownServer = issue("127.0.0.1", &unknownCa, false, "127.0.0.1");
    otherHostServer = issue("outro-servidor.invalid", &ca, false, "");
}

}  // namespace esocial::testing
