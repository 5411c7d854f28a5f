// Identifier families of the W3C/IETF standards the XML engine implements, and the two
// enumerations the XML layer shares.
//
// A family accepts the identifier the standard prescribes, the address of its latest version and
// the addresses of its earlier drafts.  Derived families (the "#WithComments" variants) are a base
// family plus a fragment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esocial::engine {

enum TBcXMLCanonicalizationMethod {
    xcmNone = 0,
    xcmCanon = 1,
    xcmCanonComment = 2,
    xcmExclCanon = 3,
    xcmExclCanonComment = 4,
    xcmMinCanon = 5,
};

enum TBcXMLTextType { ttNormal = 0, ttBase64 = 1 };

class TBcVersionURI {
public:
    // A base family.
    TBcVersionURI(std::string defaultIdentifier, std::string latestIdentifier,
                  std::vector<std::string> versions);
    // A family derived from `base` by appending `anchor` (e.g. "#WithComments").
    TBcVersionURI(const TBcVersionURI& base, std::string anchor);

    const std::string& DefaultIdentifier() const { return defaultIdentifier_; }
    const std::string& LatestIdentifier() const { return latestIdentifier_; }
    const std::vector<std::string>& Versions() const { return versions_; }
    const TBcVersionURI* BaseFamily() const { return base_; }
    const std::string& Anchor() const { return anchor_; }

    // Exact, case-sensitive match of an identifier against this family.
    bool Matches(std::string_view identifier) const;
    // UTF-16 identifiers are first turned into 8-bit text of the system code page.
    bool Matches(std::u16string_view identifier) const;

private:
    std::string defaultIdentifier_;
    std::string latestIdentifier_;
    std::vector<std::string> versions_;
    const TBcVersionURI* base_ = nullptr;
    std::string anchor_;
};

// The nine process-wide families, created on first use in this order and never changed.
const TBcVersionURI& XmlEncryptionURI();
const TBcVersionURI& XmlSignatureURI();
const TBcVersionURI& XsltURI();
const TBcVersionURI& XPathURI();
const TBcVersionURI& XPathFilter2URI();
const TBcVersionURI& CanonicalXmlURI();
const TBcVersionURI& CanonicalXmlWithCommentsURI();
const TBcVersionURI& ExclusiveCanonicalXmlURI();
const TBcVersionURI& ExclusiveCanonicalXmlWithCommentsURI();

// The XML-Signature minimal canonicalization identifier.
inline constexpr const char* kMinimalCanonicalizationURI = "http://www.w3.org/2000/09/xmldsig#minimal";

// The identifier written for a canonicalization method; empty for xcmNone.
std::string CanonicalizationMethodIdentifier(TBcXMLCanonicalizationMethod method);

}  // namespace esocial::engine
