/*
 * Wraps an OpenSSL X509 handle and answers questions about it with plain values: byte vectors,
 * strings, time points and decoded names. An object enters through FromDer, FromPem or FromHandle
 * and then owns one reference to the X509; copies share the handle by raising its count, and moves
 * hand it over. The accessors keep no cache and read the handle afresh on each call. Failures go
 * to the caller through exceptions, while several lookups for which "not there" is a normal answer
 * clear the OpenSSL error queue, so that a later ThrowOpenSsl does not report a stale error.
 */
#include "platform/crypto/Certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/OpenSslHandles.h"

namespace esocial::crypto {

namespace {

using detail::BioPtr;
using detail::BnPtr;

// The sign is dropped and no leading zeros appear: 128 and -128 both give the single byte 0x80,
// and zero gives an empty vector.
Bytes BnBytes(const BIGNUM* bn) {
    Bytes out(static_cast<std::size_t>(BN_num_bytes(bn)));
    if (!out.empty()) BN_bn2bin(bn, out.data());
    return out;
}

// The last argument 1 asks for dotted digits even when OpenSSL has a name for the OID, so Find can
// match on them. An object that cannot be converted gives empty text.
std::string OidText(const ASN1_OBJECT* object) {
    char buffer[128];
    int length = OBJ_obj2txt(buffer, sizeof buffer, object, 1);
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(length));
    // OBJ_obj2txt returns the full length without the NUL even when it truncated. 127 characters
    // fit the 128-byte buffer; 128 characters come here and are written again into 129 bytes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    OBJ_obj2txt(text.data(), static_cast<int>(text.size()), object, 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

DistinguishedName ReadName(const X509_NAME* name) {
    DistinguishedName result;
    int count = X509_NAME_entry_count(name);
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* object = X509_NAME_ENTRY_get_object(entry);
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
        NameAttribute attribute;
        attribute.oid = OidText(object);
        int nid = OBJ_obj2nid(object);
        if (nid != NID_undef) {
            if (const char* sn = OBJ_nid2sn(nid)) attribute.shortName = sn;
        }
        attribute.stringType = ASN1_STRING_type(data);
        const unsigned char* bytes = ASN1_STRING_get0_data(data);
        attribute.value.assign(bytes, bytes + ASN1_STRING_length(data));
        // Attributes of one multi-valued RDN share this index; ToString compares it to choose the
        // separator.
        attribute.set = X509_NAME_ENTRY_set(entry);
        unsigned char* utf8 = nullptr;
        int length = ASN1_STRING_to_UTF8(&utf8, data);
        if (length >= 0) {
            attribute.text.assign(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
            OPENSSL_free(utf8);
        } else {
            // A value that does not convert keeps its raw octets as text, so one odd attribute
            // does not make the whole name unreadable.
            ClearOpenSslErrors();
            attribute.text.assign(attribute.value.begin(), attribute.value.end());
        }
        result.attributes.push_back(std::move(attribute));
    }
    return result;
}

std::chrono::system_clock::time_point ToTimePoint(const ASN1_TIME* time) {
    struct tm parts {};
    if (ASN1_TIME_to_tm(time, &parts) != 1) ThrowOpenSsl("Invalid certificate date");
    // ASN1_TIME_to_tm yields UTC fields; timegm reads them as UTC, where mktime would shift them
    // by the local time zone.
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

}  // namespace

std::string DistinguishedName::Find(const std::string& oidOrShortName) const {
    for (const NameAttribute& attribute : attributes) {
        if (attribute.oid == oidOrShortName || attribute.shortName == oidOrShortName) return attribute.text;
    }
    return {};
}

// An empty common name counts as a missing one, and the result is empty when the organization is
// missing too.
std::string DistinguishedName::DisplayName() const {
    std::string name = Find("2.5.4.3");
    return name.empty() ? Find("2.5.4.10") : name;
}

std::string DistinguishedName::ToString() const {
    // RFC 2253: last RDN first, multi-valued RDNs joined with "+".
    std::string text;
    // The decrement sits in the condition because i is unsigned: the body sees size-1 down to 0,
    // and an empty name skips the loop.
    for (std::size_t i = attributes.size(); i-- > 0;) {
        const NameAttribute& attribute = attributes[i];
        if (!text.empty()) {
            // Going backwards, the attribute just written is i + 1. With sets 0, 1, 1 the last two
            // are joined by "+" and the first follows after ",".
            text += (i + 1 < attributes.size() && attributes[i + 1].set == attribute.set) ? "+" : ",";
        }
        text += attribute.shortName.empty() ? attribute.oid : attribute.shortName;
        text += '=';
        const std::string& value = attribute.text;
        for (std::size_t k = 0; k < value.size(); ++k) {
            char c = value[k];
            bool edgeBlank = c == ' ' && (k == 0 || k + 1 == value.size());
            if (std::string_view(",+\"\\<>;").find(c) != std::string_view::npos || edgeBlank ||
                (k == 0 && c == '#')) {
                text += '\\';
            }
            text += c;
        }
    }
    return text;
}

// Takes over a reference the caller already holds and does not raise the count.
Certificate::Certificate(X509* owned) : x509_(owned) {}

Certificate Certificate::FromDer(std::span<const std::uint8_t> der) {
    const unsigned char* cursor = der.data();
    X509* x509 = d2i_X509(nullptr, &cursor, static_cast<long>(der.size()));
    if (x509 == nullptr) ThrowOpenSsl("Invalid certificate data");
    // d2i_X509 moves the cursor past what it parsed, so any other end position means extra bytes.
    // No Certificate owns the handle yet, hence the explicit free.
    if (cursor != der.data() + der.size()) {
        X509_free(x509);
        throw CryptoError("Invalid certificate data (trailing bytes)");
    }
    return Certificate(x509);
}

Certificate Certificate::FromPem(std::string_view pem) {
    // The BIO reads the caller's memory without copying it, so pem only has to live until this
    // function returns.
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    X509* x509 = bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (x509 == nullptr) ThrowOpenSsl("Invalid PEM certificate");
    return Certificate(x509);
}

Certificate Certificate::FromHandle(X509* handle) {
    // The added reference is the one the destructor releases; the caller keeps its own and must
    // still free it.
    if (handle == nullptr || X509_up_ref(handle) != 1) throw CryptoError("No certificate");
    return Certificate(handle);
}

Certificate::Certificate(const Certificate& other) : x509_(other.x509_) {
    if (x509_ != nullptr) X509_up_ref(x509_);
}

Certificate& Certificate::operator=(const Certificate& other) {
    if (this != &other) {
        // If both objects already wrap the same X509, the count goes up and down again and ends
        // unchanged.
        if (other.x509_ != nullptr) X509_up_ref(other.x509_);
        X509_free(x509_);
        x509_ = other.x509_;
    }
    return *this;
}

// The source is left with null, which the destructor, copying, assignment and operator== accept;
// the accessors pass the handle straight to OpenSSL.
Certificate::Certificate(Certificate&& other) noexcept : x509_(other.x509_) { other.x509_ = nullptr; }

Certificate& Certificate::operator=(Certificate&& other) noexcept {
    if (this != &other) {
        X509_free(x509_);
        x509_ = other.x509_;
        other.x509_ = nullptr;
    }
    return *this;
}

Certificate::~Certificate() { X509_free(x509_); }

Bytes Certificate::Der() const {
    unsigned char* buffer = nullptr;
    // With a null buffer i2d_X509 allocates the output itself, which is why it is released with
    // OPENSSL_free after the copy.
    int length = i2d_X509(x509_, &buffer);
    if (length < 0) ThrowOpenSsl("Certificate encoding failed");
    Bytes der(buffer, buffer + length);
    OPENSSL_free(buffer);
    return der;
}

std::string Certificate::Pem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), x509_) != 1) ThrowOpenSsl("Certificate encoding failed");
    char* data = nullptr;
    // The data pointer belongs to the BIO, so the text is copied out before bio is destroyed.
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

Bytes Certificate::SerialBytes() const {
    // Re-encode the INTEGER and keep its content octets, the form the certificate stores.
    const ASN1_INTEGER* serial = X509_get0_serialNumber(x509_);
    unsigned char* buffer = nullptr;
    int length = i2d_ASN1_INTEGER(serial, &buffer);
    if (length < 2) ThrowOpenSsl("Invalid serial number");
    const unsigned char* cursor = buffer;
    long contentLength = 0;
    int tag = 0, xclass = 0;
    // Moves cursor past the tag and length to the content, while buffer keeps the start for the
    // free. Serial 128 is encoded 02 02 00 80, so the result is 00 80.
    ASN1_get_object(&cursor, &contentLength, &tag, &xclass, length);
    Bytes out(cursor, cursor + contentLength);
    OPENSSL_free(buffer);
    return out;
}

Bytes Certificate::SerialMagnitude() const {
    BnPtr bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x509_), nullptr));
    if (!bn) ThrowOpenSsl("Invalid serial number");
    return BnBytes(bn.get());
}

// BN_bn2dec keeps the sign that SerialMagnitude drops.
std::string Certificate::SerialDecimal() const {
    BnPtr bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x509_), nullptr));
    if (!bn) ThrowOpenSsl("Invalid serial number");
    char* text = BN_bn2dec(bn.get());
    if (text == nullptr) ThrowOpenSsl("Invalid serial number");
    std::string result(text);
    OPENSSL_free(text);
    return result;
}

std::string Certificate::SerialHex() const { return ToHex(SerialBytes()); }

DistinguishedName Certificate::Subject() const { return ReadName(X509_get_subject_name(x509_)); }
DistinguishedName Certificate::Issuer() const { return ReadName(X509_get_issuer_name(x509_)); }

std::chrono::system_clock::time_point Certificate::NotBefore() const { return ToTimePoint(X509_get0_notBefore(x509_)); }
std::chrono::system_clock::time_point Certificate::NotAfter() const { return ToTimePoint(X509_get0_notAfter(x509_)); }

// The instant of NotAfter itself still counts as valid, and NotBefore is not looked at.
bool Certificate::IsExpired(std::chrono::system_clock::time_point now) const { return now > NotAfter(); }

Bytes Certificate::SubjectKeyIdentifier() const {
    // The pointer is borrowed from the certificate, so its bytes are copied and it is not freed.
    const ASN1_OCTET_STRING* ski = X509_get0_subject_key_id(x509_);
    ClearOpenSslErrors();
    if (ski == nullptr) return {};
    const unsigned char* data = ASN1_STRING_get0_data(ski);
    return Bytes(data, data + ASN1_STRING_length(ski));
}

// Tells an absent extension from one with an empty identifier, which SubjectKeyIdentifier cannot.
// An extension that fails to decode or occurs twice also gives false.
bool Certificate::HasSubjectKeyIdentifier() const {
    int critical = 0;
    void* ext = X509_get_ext_d2i(x509_, NID_subject_key_identifier, &critical, nullptr);
    ClearOpenSslErrors();
    if (ext == nullptr) return false;
    ASN1_OCTET_STRING_free(static_cast<ASN1_OCTET_STRING*>(ext));
    return true;
}

// RSA-PSS keys are reported as RSA too. A key OpenSSL cannot decode gives Other instead of an
// exception.
KeyAlgorithm Certificate::PublicKeyAlgorithm() const {
    EVP_PKEY* key = X509_get0_pubkey(x509_);
    if (key == nullptr) {
        ClearOpenSslErrors();
        return KeyAlgorithm::Other;
    }
    switch (EVP_PKEY_get_base_id(key)) {
        case EVP_PKEY_RSA:
        case EVP_PKEY_RSA_PSS: return KeyAlgorithm::RSA;
        case EVP_PKEY_DSA: return KeyAlgorithm::DSA;
        case EVP_PKEY_EC: return KeyAlgorithm::EC;
        default: return KeyAlgorithm::Other;
    }
}

std::string Certificate::PublicKeyAlgorithmOid() const {
    X509_PUBKEY* pub = X509_get_X509_PUBKEY(x509_);
    ASN1_OBJECT* object = nullptr;
    // Reads the algorithm field without decoding the key, so it also works where
    // PublicKeyAlgorithm gives Other. The object stays owned by the certificate.
    if (pub == nullptr || X509_PUBKEY_get0_param(&object, nullptr, nullptr, nullptr, pub) != 1) return {};
    return OidText(object);
}

namespace {

Bytes RsaParam(X509* x509, const char* name) {
    EVP_PKEY* key = X509_get0_pubkey(x509);
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        ClearOpenSslErrors();
        throw CryptoError("RSA key data expected.");
    }
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) ThrowOpenSsl("RSA key data expected.");
    // The call allocated the BIGNUM because bn was null; the holder frees it even if BnBytes
    // throws. The key itself is borrowed.
    BnPtr holder(bn);
    return BnBytes(bn);
}

}  // namespace

Bytes Certificate::RsaModulus() const { return RsaParam(x509_, OSSL_PKEY_PARAM_RSA_N); }
Bytes Certificate::RsaExponent() const { return RsaParam(x509_, OSSL_PKEY_PARAM_RSA_E); }

Bytes Certificate::Fingerprint(DigestAlgorithm algorithm) const { return Digest(algorithm, Der()); }

bool Certificate::operator==(const Certificate& other) const {
    // Covers two empty objects as well; past the next check both handles are non-null, as X509_cmp
    // needs.
    if (x509_ == other.x509_) return true;
    if (x509_ == nullptr || other.x509_ == nullptr) return false;
    return X509_cmp(x509_, other.x509_) == 0;
}

}  // namespace esocial::crypto
