// A private key held in this process.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Digest.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace esocial::crypto {

// Bytes that hold secret material; wiped when released.
class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(Bytes data) : data_(std::move(data)) {}
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&& other) noexcept : data_(std::move(other.data_)) {}
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes();
    const std::uint8_t* data() const { return data_.data(); }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

private:
    Bytes data_;
};

// Overwrites the characters of a text that held a secret.
void Wipe(std::string& secret);

class PrivateKey {
public:
    // Takes a new reference to the handle.
    static std::shared_ptr<PrivateKey> FromHandle(EVP_PKEY* handle);
    // Unencrypted PEM ("PRIVATE KEY", "RSA PRIVATE KEY", ...). Throws CryptoError.
    static std::shared_ptr<PrivateKey> FromPem(std::string_view pem);

    ~PrivateKey();
    PrivateKey(const PrivateKey&) = delete;
    PrivateKey& operator=(const PrivateKey&) = delete;

    KeyAlgorithm Algorithm() const;
    bool IsRsa() const { return Algorithm() == KeyAlgorithm::RSA; }
    // Size of a signature in bytes (RSA: the modulus length).
    std::size_t SignatureSize() const;

    // RSASSA-PKCS1-v1_5: hashes the data with the algorithm and signs the hash.
    // Throws CryptoError ("RSA key data expected." for a key that is not RSA).
    Bytes SignRsaPkcs1(DigestAlgorithm algorithm, std::span<const std::uint8_t> data) const;
    // The same over a hash computed by the caller (its size must match the algorithm).
    Bytes SignRsaPkcs1Digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> digest) const;

    // Whether the key is the private half of the certificate's public key.
    bool Matches(const Certificate& certificate) const;

    // Borrowed OpenSSL handle (for libcurl's SSL context callback: SSL_CTX_use_PrivateKey).
    EVP_PKEY* Native() const { return key_; }
    // Unencrypted PKCS#8 PEM of the key in memory, for TLS libraries that take a key blob
    // (CURLOPT_SSLKEY_BLOB). Never write it anywhere; it is wiped when released.
    SecretBytes PemBlob() const;

private:
    explicit PrivateKey(EVP_PKEY* owned) : key_(owned) {}
    EVP_PKEY* key_ = nullptr;
};

// Verifies an RSASSA-PKCS1-v1_5 signature with the certificate's public key.
bool VerifyRsaPkcs1(const Certificate& certificate, DigestAlgorithm algorithm,
                    std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature);
// The same with a bare RSA public key (big-endian modulus and exponent).
bool VerifyRsaPkcs1(std::span<const std::uint8_t> modulus, std::span<const std::uint8_t> exponent,
                    DigestAlgorithm algorithm, std::span<const std::uint8_t> data,
                    std::span<const std::uint8_t> signature);

}  // namespace esocial::crypto
