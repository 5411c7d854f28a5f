// X.509 certificates and their details.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/Digest.h"

typedef struct x509_st X509;

namespace esocial::crypto {

// ASN.1 universal tag numbers of the string types a name value may have.
enum Asn1StringType : int {
    kAsn1Utf8String = 12,
    kAsn1NumericString = 18,
    kAsn1PrintableString = 19,
    kAsn1TeletexString = 20,
    kAsn1Ia5String = 22,
    kAsn1VisibleString = 26,
    kAsn1UniversalString = 28,
    kAsn1BmpString = 30,
};

// One attribute of a distinguished name, as the certificate holds it.
struct NameAttribute {
    std::string oid;        // dotted decimal, "2.5.4.3"
    std::string shortName;  // OpenSSL's short name ("CN", "O", "emailAddress"); empty when unknown
    int stringType = kAsn1Utf8String;  // ASN.1 universal tag of the value (Asn1StringType)
    Bytes value;            // the value's content octets, as encoded
    int set = 0;            // index of the relative distinguished name it belongs to
    std::string text;       // the value converted to UTF-8
};

// A distinguished name: its attributes in certificate order (country first, usually).
struct DistinguishedName {
    std::vector<NameAttribute> attributes;

    // Text of the first attribute of that type (OID or short name), empty when absent.
    std::string Find(const std::string& oidOrShortName) const;
    // Common name, or the organization when there is no common name.
    std::string DisplayName() const;
    // One-line text, RFC 2253 order and escaping ("CN=x,O=y,C=BR").
    std::string ToString() const;
};

enum class KeyAlgorithm { RSA, DSA, EC, Other };

class Certificate {
public:
    // Throws CryptoError on bad input.
    static Certificate FromDer(std::span<const std::uint8_t> der);
    // The first certificate of a PEM text.
    static Certificate FromPem(std::string_view pem);
    // Takes a new reference to the handle.
    static Certificate FromHandle(X509* handle);

    Certificate(const Certificate&);
    Certificate& operator=(const Certificate&);
    Certificate(Certificate&&) noexcept;
    Certificate& operator=(Certificate&&) noexcept;
    ~Certificate();

    Bytes Der() const;
    std::string Pem() const;

    // Serial number: the content octets of the DER INTEGER as stored (big-endian, two's
    // complement; a leading 00 when the high bit of a positive number is set).
    Bytes SerialBytes() const;
    // The serial's magnitude, big-endian, without leading zero bytes (empty for zero).
    Bytes SerialMagnitude() const;
    // Arbitrary-size decimal text ("-" first for a negative serial).
    std::string SerialDecimal() const;
    // Upper-case hexadecimal of SerialBytes, no separators.
    std::string SerialHex() const;

    DistinguishedName Subject() const;
    DistinguishedName Issuer() const;

    std::chrono::system_clock::time_point NotBefore() const;
    std::chrono::system_clock::time_point NotAfter() const;
    bool IsExpired(std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // The key identifier of the subject-key-identifier extension; empty when there is none.
    Bytes SubjectKeyIdentifier() const;
    bool HasSubjectKeyIdentifier() const;

    KeyAlgorithm PublicKeyAlgorithm() const;
    // Dotted OID of the subject public key algorithm ("1.2.840.113549.1.1.1").
    std::string PublicKeyAlgorithmOid() const;
    // RSA public key values, big-endian without leading zeros. Throw CryptoError for a
    // non-RSA key.
    Bytes RsaModulus() const;
    Bytes RsaExponent() const;

    Bytes Fingerprint(DigestAlgorithm algorithm = DigestAlgorithm::SHA256) const;

    bool operator==(const Certificate& other) const;  // same DER

    // Borrowed OpenSSL handle, for callers that hand the certificate to other OpenSSL users
    // (TLS client authentication through libcurl's SSL context callback, for example).
    X509* Native() const { return x509_; }

private:
    explicit Certificate(X509* owned);
    X509* x509_ = nullptr;
};

}  // namespace esocial::crypto
