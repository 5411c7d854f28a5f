/*
 * Loads, compares and exports private keys, and makes and checks RSA PKCS#1 v1.5 signatures
 * through OpenSSL's EVP calls. A PrivateKey owns one reference to its EVP_PKEY, added by
 * FromHandle or created by FromPem, and gives it back in its destructor. Signing data hashes it
 * first and continues on the path for ready-made digests, while both verify overloads end in one
 * helper that needs only a public key. A signature that does not verify is a plain false, not an
 * exception.
 */
#include "platform/crypto/PrivateKey.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/OpenSslHandles.h"

namespace esocial::crypto {

using detail::BioPtr;
using detail::BnPtr;
using detail::PkeyPtr;
using detail::MdCtxPtr;
using detail::MdPtr;
using detail::PkeyCtxPtr;

// The old bytes are wiped before the move, because the vector would release its buffer without
// clearing it. The self check keeps an object assigned to itself from wiping its own secret.
SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        if (!data_.empty()) OPENSSL_cleanse(data_.data(), data_.size());
        data_ = std::move(other.data_);
    }
    return *this;
}

SecretBytes::~SecretBytes() {
    if (!data_.empty()) OPENSSL_cleanse(data_.data(), data_.size());
}

// OPENSSL_cleanse is used because a plain memset before a clear may be optimized away.
void Wipe(std::string& secret) {
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

std::shared_ptr<PrivateKey> PrivateKey::FromHandle(EVP_PKEY* handle) {
    // The extra reference balances the EVP_PKEY_free in the destructor, so the caller still has to
    // release its own.
    if (handle == nullptr || EVP_PKEY_up_ref(handle) != 1) throw CryptoError("No private key");
    return std::shared_ptr<PrivateKey>(new PrivateKey(handle));
}

std::shared_ptr<PrivateKey> PrivateKey::FromPem(std::string_view pem) {
    // The BIO reads the caller's characters in place, so pem must stay valid until parsing ends.
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // An empty password callback result makes an encrypted key fail instead of prompting on a tty.
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr)
                        : nullptr;
    if (key == nullptr) ThrowOpenSsl("Invalid PEM private key");
    // The parsed key already carries one reference, which passes to the object; no up_ref is
    // needed here.
    return std::shared_ptr<PrivateKey>(new PrivateKey(key));
}

PrivateKey::~PrivateKey() { EVP_PKEY_free(key_); }

KeyAlgorithm PrivateKey::Algorithm() const {
    switch (EVP_PKEY_get_base_id(key_)) {
        case EVP_PKEY_RSA: return KeyAlgorithm::RSA;
        case EVP_PKEY_DSA: return KeyAlgorithm::DSA;
        case EVP_PKEY_EC: return KeyAlgorithm::EC;
        // RSA-PSS keys have an id of their own in OpenSSL, so they land here and IsRsa() is false
        // for them.
        default: return KeyAlgorithm::Other;
    }
}

// A 2048-bit RSA key gives 256. For DSA and EC keys this is the upper limit, as their encoded
// signatures vary in length.
std::size_t PrivateKey::SignatureSize() const { return static_cast<std::size_t>(EVP_PKEY_get_size(key_)); }

Bytes PrivateKey::SignRsaPkcs1(DigestAlgorithm algorithm, std::span<const std::uint8_t> data) const {
    return SignRsaPkcs1Digest(algorithm, Digest(algorithm, data));
}

Bytes PrivateKey::SignRsaPkcs1Digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> digest) const {
    if (!IsRsa()) throw CryptoError("RSA key data expected.");
    // SHA256, for instance, needs exactly 32 bytes here; unhashed data of another length is
    // refused.
    if (digest.size() != DigestSize(algorithm)) throw CryptoError("Digest size does not match the algorithm");
    MdPtr md(EVP_MD_fetch(nullptr, DigestName(algorithm), nullptr));
    if (!md) ThrowOpenSsl(std::string("Digest algorithm ") + DigestName(algorithm) + " is not available");
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr));
    // The context must be initialized for signing before the padding and digest are set. Naming
    // the digest makes OpenSSL wrap the hash in the DigestInfo structure that PKCS#1 v1.5
    // verifiers expect; otherwise the bare bytes would be padded.
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), md.get()) != 1) {
        ThrowOpenSsl("RSA signing failed");
    }
    // Ask for the length first, then sign.
    std::size_t length = 0;
    if (EVP_PKEY_sign(ctx.get(), nullptr, &length, digest.data(), digest.size()) != 1) ThrowOpenSsl("RSA signing failed");
    Bytes signature(length);
    if (EVP_PKEY_sign(ctx.get(), signature.data(), &length, digest.data(), digest.size()) != 1) {
        ThrowOpenSsl("RSA signing failed");
    }
    // The first call reports a maximum and the second the length really written, so the buffer is
    // cut to the latter.
    signature.resize(length);
    return signature;
}

bool PrivateKey::Matches(const Certificate& certificate) const {
    // This pointer is borrowed from the certificate and must not be freed.
    EVP_PKEY* pub = X509_get0_pubkey(certificate.Native());
    // EVP_PKEY_eq can also return 0 or a negative value, for example for different key types, so
    // only 1 counts as a match.
    bool same = pub != nullptr && EVP_PKEY_eq(key_, pub) == 1;
    ClearOpenSslErrors();
    return same;
}

SecretBytes PrivateKey::PemBlob() const {
    // A secure-memory BIO is preferred, with an ordinary memory BIO if it cannot be created.
    BioPtr bio(BIO_new(BIO_s_secmem()));
    if (!bio) bio.reset(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key_, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        ThrowOpenSsl("Private key encoding failed");
    }
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    Bytes bytes(data, data + length);
    // The BIO still owns this buffer, so the plain copy is wiped here, after the bytes were taken
    // and before the BIO is released.
    OPENSSL_cleanse(data, static_cast<std::size_t>(length));
    return SecretBytes(std::move(bytes));
}

namespace {

bool VerifyWithKey(EVP_PKEY* pub, DigestAlgorithm algorithm, std::span<const std::uint8_t> data,
                   std::span<const std::uint8_t> signature) {
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // pctx belongs to ctx after the init call and must not be freed separately.
    EVP_PKEY_CTX* pctx = nullptr;
    if (!ctx || EVP_DigestVerifyInit_ex(ctx.get(), &pctx, DigestName(algorithm), nullptr, nullptr, pub, nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) {
        ThrowOpenSsl("RSA verification failed");
    }
    int result = EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size());
    ClearOpenSslErrors();
    // Zero means a wrong signature and a negative value another error; both become false.
    return result == 1;
}

}  // namespace

bool VerifyRsaPkcs1(const Certificate& certificate, DigestAlgorithm algorithm, std::span<const std::uint8_t> data,
                    std::span<const std::uint8_t> signature) {
    EVP_PKEY* pub = X509_get0_pubkey(certificate.Native());
    // The type is checked first because the helper sets RSA padding, which other key types do not
    // accept.
    if (pub == nullptr || EVP_PKEY_get_base_id(pub) != EVP_PKEY_RSA) {
        ClearOpenSslErrors();
        throw CryptoError("RSA key data expected.");
    }
    return VerifyWithKey(pub, algorithm, data, signature);
}

bool VerifyRsaPkcs1(std::span<const std::uint8_t> modulus, std::span<const std::uint8_t> exponent,
                    DigestAlgorithm algorithm, std::span<const std::uint8_t> data,
                    std::span<const std::uint8_t> signature) {
    // The bytes are read as an unsigned big-endian number: 01 00 01 becomes 65537.
    BnPtr n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    BnPtr e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    if (n && e && builder != nullptr && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n.get()) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e.get()) == 1) {
        params = OSSL_PARAM_BLD_to_param(builder);
    }
    // The finished parameters hold their own copy of the numbers, so the builder can go now. Both
    // this call and OSSL_PARAM_free accept null, which covers the failed paths.
    OSSL_PARAM_BLD_free(builder);
    EVP_PKEY* pub = nullptr;
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    bool built = params != nullptr && ctx && EVP_PKEY_fromdata_init(ctx.get()) == 1 &&
                 EVP_PKEY_fromdata(ctx.get(), &pub, EVP_PKEY_PUBLIC_KEY, params) == 1;
    OSSL_PARAM_free(params);
    if (!built) ThrowOpenSsl("Invalid public key.");
    // The holder releases the key even when the helper throws.
    PkeyPtr holder(pub);
    return VerifyWithKey(pub, algorithm, data, signature);
}

}  // namespace esocial::crypto
