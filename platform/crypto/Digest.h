// Message digests and keyed hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace esocial::crypto {

using Bytes = std::vector<std::uint8_t>;

enum class DigestAlgorithm { MD5, SHA1, SHA224, SHA256, SHA384, SHA512, RIPEMD160 };

// OpenSSL's name of the algorithm ("SHA256").
const char* DigestName(DigestAlgorithm algorithm);

// Size of the digest in bytes.
std::size_t DigestSize(DigestAlgorithm algorithm);

// Whether this OpenSSL build can compute the digest (RIPEMD-160 and MD5 may be missing from
// restricted providers).
bool DigestAvailable(DigestAlgorithm algorithm);

// One-shot digest. Throws CryptoError when the algorithm is unavailable.
Bytes Digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> data);
Bytes Digest(DigestAlgorithm algorithm, std::string_view data);

inline Bytes Sha1(std::span<const std::uint8_t> data) { return Digest(DigestAlgorithm::SHA1, data); }
inline Bytes Sha256(std::span<const std::uint8_t> data) { return Digest(DigestAlgorithm::SHA256, data); }

// Incremental digest for data that arrives in pieces (streams).
class DigestContext {
public:
    explicit DigestContext(DigestAlgorithm algorithm);
    ~DigestContext();
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    void Update(std::span<const std::uint8_t> data);
    void Update(std::string_view data);
    // Returns the digest; the context cannot be updated afterwards.
    Bytes Final();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// HMAC (RFC 2104) of the data with the key.
Bytes Hmac(DigestAlgorithm algorithm, std::span<const std::uint8_t> key,
           std::span<const std::uint8_t> data);

// Upper-case hexadecimal text of the bytes, no separators.
std::string ToHex(std::span<const std::uint8_t> data);

}  // namespace esocial::crypto
