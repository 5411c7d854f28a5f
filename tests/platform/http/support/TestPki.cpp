#include "TestPki.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace esocial::testing {

KeyPtr makeRsaKey(int bits) {
    KeyPtr key(EVP_RSA_gen(static_cast<unsigned>(bits)));
    if (!key) throw std::runtime_error("RSA key generation failed");
    return key;
}

KeyPtr makeEcKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) throw std::runtime_error("EC key generation failed");
    return key;
}

static void addExt(X509 *cert, X509 *issuer, int nid, const char *value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Issued issue(const std::string &subjectCn, const Issued *issuer, bool ca, const std::string &altIp,
             long notBeforeDays, long notAfterDays, const std::string &organisation, bool rsa) {
    static long serial = 0x1000;
    Issued out;
    out.key = rsa ? makeRsaKey() : makeEcKey();
    out.cert.reset(X509_new());
    X509 *c = out.cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(c), notBeforeDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(c), notAfterDays * 86400L);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    if (!organisation.empty())
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(organisation.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(subjectCn.c_str()), -1, -1, 0);
    X509 *issuerCert = issuer ? issuer->cert.get() : c;
    X509_set_issuer_name(c, X509_get_subject_name(issuerCert));
    X509_set_pubkey(c, out.key.get());
    addExt(c, issuerCert, NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExt(c, issuerCert, NID_key_usage,
           ca ? "critical,keyCertSign,cRLSign" : rsa ? "critical,digitalSignature,keyEncipherment" : "critical,digitalSignature");
    addExt(c, issuerCert, NID_subject_key_identifier, "hash");
    if (!ca) addExt(c, issuerCert, NID_ext_key_usage, "serverAuth,clientAuth");
    if (!altIp.empty()) addExt(c, issuerCert, NID_subject_alt_name, ("IP:" + altIp + ",DNS:localhost").c_str());
    EVP_PKEY *signKey = issuer ? issuer->key.get() : out.key.get();
    if (X509_sign(c, signKey, EVP_sha256()) <= 0) throw std::runtime_error("certificate signing failed");
    return out;
}

static std::string bioText(BIO *bio) {
    char *data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(len));
    BIO_free(bio);
    return text;
}

std::string toPem(X509 *cert) {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    return bioText(bio);
}

std::string toPem(EVP_PKEY *key) {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio);
}

std::string sha256Hex(X509 *cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    X509_digest(cert, EVP_sha256(), md, &len);
    std::string hex;
    char buf[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", md[i]);
        hex += buf;
    }
    return hex;
}

void writeFile(const std::string &path, const std::string &data, unsigned mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) { ::close(fd); throw std::runtime_error("cannot write " + path); }
        done += static_cast<size_t>(n);
    }
    ::fchmod(fd, mode);
    ::close(fd);
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TempFolder::TempFolder(const std::string &prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestPki::TestPki() {
    // Only the client's key is RSA, as eSocial certificates are; the rest use quick EC keys.
    ca = issue("Autoridade Certificadora de Teste", nullptr, true, "", -1, 3650, "Teste", false);
    server = issue("127.0.0.1", &ca, false, "127.0.0.1", -1, 365, "", false);
    client = issue("EMPRESA TESTE LTDA:12345678000199", &ca, false, "", -1, 365, "Empresa Teste");
    unknownCa = issue("Autoridade Desconhecida", nullptr, true, "", -1, 3650, "Desconhecida", false);
    unknownServer = issue("127.0.0.1", &unknownCa, false, "127.0.0.1", -1, 365, "", false);
    otherHostServer = issue("outro-servidor.invalid", &ca, false, "", -1, 365, "", false);
    writeFile(caFile(), toPem(ca.cert.get()), 0644);
    std::filesystem::create_directories(storeFolder());
    ::chmod((folder_ / "store").c_str(), 0700);
    ::chmod(storeFolder().c_str(), 0700);
    writeFile(storeFolder() + "/01-empresa.pem", toPem(client.cert.get()) + toPem(client.key.get()), 0600);
}

}  // namespace esocial::testing
