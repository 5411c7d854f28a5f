/*
 * Computes message digests and HMACs through OpenSSL's fetched algorithms and formats bytes as
 * hexadecimal. DigestName turns the enum into the name OpenSSL looks up, and everything that
 * hashes depends on it. The one-shot Digest functions run a DigestContext through its required
 * order: construct, any number of Update calls, then a single Final. Hmac goes to OpenSSL directly
 * without a context.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/OpenSslHandles.h"

namespace esocial::crypto {

const char* DigestName(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::MD5: return "MD5";
        case DigestAlgorithm::SHA1: return "SHA1";
        case DigestAlgorithm::SHA224: return "SHA224";
        case DigestAlgorithm::SHA256: return "SHA256";
        case DigestAlgorithm::SHA384: return "SHA384";
        case DigestAlgorithm::SHA512: return "SHA512";
        case DigestAlgorithm::RIPEMD160: return "RIPEMD160";
    }
    return "";
}

namespace {

using detail::MdPtr;

// An algorithm the loaded providers do not offer fails here, before any data is hashed.
MdPtr Fetch(DigestAlgorithm algorithm) {
    MdPtr md(EVP_MD_fetch(nullptr, DigestName(algorithm), nullptr));
    if (!md) {
        ThrowOpenSsl(std::string("Digest algorithm ") + DigestName(algorithm) + " is not available");
    }
    return md;
}

}  // namespace

// Answers from a table without asking OpenSSL, so it also works for an unavailable algorithm. A
// value outside the enum gives 0.
std::size_t DigestSize(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::MD5: return 16;
        case DigestAlgorithm::SHA1: return 20;
        case DigestAlgorithm::SHA224: return 28;
        case DigestAlgorithm::SHA256: return 32;
        case DigestAlgorithm::SHA384: return 48;
        case DigestAlgorithm::SHA512: return 64;
        case DigestAlgorithm::RIPEMD160: return 20;
    }
    return 0;
}

bool DigestAvailable(DigestAlgorithm algorithm) {
    EVP_MD* md = EVP_MD_fetch(nullptr, DigestName(algorithm), nullptr);
    // A failed probe is a normal answer, so its error must not linger and end up in a later
    // ThrowOpenSsl message.
    ClearOpenSslErrors();
    if (md == nullptr) return false;
    EVP_MD_free(md);
    return true;
}

struct DigestContext::Impl {
    MdPtr md;
    EVP_MD_CTX* ctx = nullptr;
    bool finished = false;
};

DigestContext::DigestContext(DigestAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
    impl_->md = Fetch(algorithm);
    impl_->ctx = EVP_MD_CTX_new();
    if (impl_->ctx == nullptr || EVP_DigestInit_ex2(impl_->ctx, impl_->md.get(), nullptr) != 1) {
        // The destructor does not run when a constructor throws, so the context has to be freed
        // here; md releases itself.
        EVP_MD_CTX_free(impl_->ctx);
        impl_->ctx = nullptr;
        ThrowOpenSsl("Digest initialisation failed");
    }
}

DigestContext::~DigestContext() { EVP_MD_CTX_free(impl_->ctx); }

void DigestContext::Update(std::span<const std::uint8_t> data) {
    // Checked before the size, so even an empty Update after Final throws.
    if (impl_->finished) throw CryptoError("Digest already finished");
    if (!data.empty() && EVP_DigestUpdate(impl_->ctx, data.data(), data.size()) != 1) {
        ThrowOpenSsl("Digest update failed");
    }
}

void DigestContext::Update(std::string_view data) {
    Update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Bytes DigestContext::Final() {
    if (impl_->finished) throw CryptoError("Digest already finished");
    // Sized for the largest digest and cut to the real size afterwards, for example to 32 bytes
    // for SHA256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(impl_->ctx, out.data(), &size) != 1) ThrowOpenSsl("Digest failed");
    impl_->finished = true;
    out.resize(size);
    return out;
}

Bytes Digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> data) {
    DigestContext context(algorithm);
    context.Update(data);
    return context.Final();
}

Bytes Digest(DigestAlgorithm algorithm, std::string_view data) {
    return Digest(algorithm,
                  std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Bytes Hmac(DigestAlgorithm algorithm, std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t size = 0;
    // An empty span may carry a null pointer. This byte supplies a valid address instead, and it
    // is not read because the key length passed stays 0.
    static const std::uint8_t kNoKey = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, DigestName(algorithm), nullptr,
                  key.empty() ? &kNoKey : key.data(), key.size(), data.data(), data.size(),
                  out.data(), out.size(), &size) == nullptr) {
        ThrowOpenSsl(std::string("HMAC with ") + DigestName(algorithm) + " failed");
    }
    out.resize(size);
    return out;
}

std::string ToHex(std::span<const std::uint8_t> data) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        // High half first, two digits per byte, so leading zeros survive: 0x0A becomes "0A".
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

}  // namespace esocial::crypto
