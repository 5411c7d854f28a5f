// Plain support routines of the XML-security layer: digests by method code, canonicalization
// identifiers, the Id named by a local URI, leading-zero stripping.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "Stream.h"
#include "VersionUri.h"

typedef struct evp_md_st EVP_MD;

namespace esocial::engine {

// Namespace names of the XML-security standards.
inline constexpr const char16_t* kXmlSignatureNamespace = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char16_t* kXmlEncryptionNamespace = u"http://www.w3.org/2001/04/xmlenc#";

// Digest method codes of references and key information.
using TBcXMLDigestMethod = std::uint8_t;
inline constexpr TBcXMLDigestMethod xdmMD5 = 0;
inline constexpr TBcXMLDigestMethod xdmSHA1 = 1;
inline constexpr TBcXMLDigestMethod xdmSHA224 = 2;
inline constexpr TBcXMLDigestMethod xdmSHA256 = 3;
inline constexpr TBcXMLDigestMethod xdmSHA384 = 4;
inline constexpr TBcXMLDigestMethod xdmSHA512 = 5;
inline constexpr TBcXMLDigestMethod xdmRIPEMD160 = 6;

inline constexpr const char* kMsgHashNotSupported = "Hash algorithm not supported.";
inline constexpr const char* kMsgBadCanonicalizationMethod = "Bad canonicalization method.";
inline constexpr const char* kMsgBadLocalUri = "Failed to extract Id (bad local URI).";

// The OpenSSL name of the digest of a code ("SHA256", ...); another code raises
// EBcXMLSecurityError "Hash algorithm not supported.".
const char* DigestAlgorithmOf(TBcXMLDigestMethod code);
// The OpenSSL digest of a code (for signing with the same hash); same error as above.
const EVP_MD* DigestEvpOf(TBcXMLDigestMethod code);

// The digest of the octets (the plain digest bytes).
std::string HashBytes(const void* data, std::size_t length, TBcXMLDigestMethod code);
std::string HashBytes(std::string_view octets, TBcXMLDigestMethod code);
// The digest of a stream from its current position: `count` octets, or up to the end when `count`
// is 0 or larger than what is left.
std::string HashStream(std::istream& stream, TBcXMLDigestMethod code, std::uint64_t count = 0);
std::string HashStream(TBcStream& stream, TBcXMLDigestMethod code, std::uint64_t count = 0);

// Octets handed on in pieces while they are produced (a canonical form written straight into a
// digest, or collected).
class TBcXMLOctetSink {
public:
    virtual ~TBcXMLOctetSink() = default;
    virtual void Write(std::string_view octets) = 0;
    // Forgets everything written so far (the producer starts over).
    virtual void Restart() = 0;
};

// A sink that collects the octets.
class TBcXMLStringSink : public TBcXMLOctetSink {
public:
    void Write(std::string_view octets) override { data_.append(octets); }
    void Restart() override { data_.clear(); }
    std::string& Data() { return data_; }

private:
    std::string data_;
};

// A digest computed over octets as they come: the same value HashBytes gives over all of them.
class TBcXMLDigestSink : public TBcXMLOctetSink {
public:
    explicit TBcXMLDigestSink(TBcXMLDigestMethod code);
    ~TBcXMLDigestSink() override;
    TBcXMLDigestSink(const TBcXMLDigestSink&) = delete;
    TBcXMLDigestSink& operator=(const TBcXMLDigestSink&) = delete;
    void Write(std::string_view octets) override;
    void Restart() override;
    // The digest of everything written since the start (or the last restart).
    std::string Finish();

private:
    TBcXMLDigestMethod code_;
    void* ctx_;  // EVP_MD_CTX
};

// The identifier of a digest method code; empty text for another code.
std::u16string DigestMethodURI(TBcXMLDigestMethod code);
// The code whose identifier equals the text exactly; another text raises EBcXMLError
// "Hash algorithm not supported.".
TBcXMLDigestMethod DigestMethodFromURI(std::u16string_view uri);

// The identifier written for a canonicalization method; xcmNone or a value outside the enumeration
// raises EBcXMLSecurityError "Bad canonicalization method.".
std::u16string CanonicalizationURI(TBcXMLCanonicalizationMethod method);
// The method named by an identifier (any accepted version); empty text gives xcmCanon; anything
// unknown raises EBcXMLSecurityError "Bad canonicalization method.".
TBcXMLCanonicalizationMethod CanonicalizationFromURI(std::u16string_view uri);

// The Id named by a same-document URI ("#abc" or "#xpointer(id('abc'))"); empty URI gives empty
// text; a URI not starting with "#" raises EBcXMLError "Failed to extract Id (bad local URI).".
std::u16string ExtractIdFromURI(std::u16string_view uri);

// The value without its leading zero octets; all zeros give an empty value.
std::string StripLeadingZeroBytes(std::string_view octets);
std::string StripLeadingZeroText(std::string_view text);

// UTF-16 <-> UTF-8 conversions used by the XML-security layer (canonical octets, identifiers).
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same appended to `out`, an unpaired surrogate written as `lone`.
void AppendUtf8Text(std::string& out, std::u16string_view text, char32_t lone = 0xFFFD);
std::u16string FromUtf8(std::string_view octets);
// ASCII-only widening/narrowing of identifiers (other units become "?").
std::u16string WidenAscii(std::string_view text);
std::string NarrowAscii(std::u16string_view text);

}  // namespace esocial::engine
