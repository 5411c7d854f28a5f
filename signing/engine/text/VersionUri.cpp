/*
 * Recognises the identifiers under which the versions of a standard are known, and supplies the
 * one to write for each canonicalization method. The families live in one function-local object,
 * built as a whole the first time an accessor needs it and read-only from then on. Matches does
 * the lookup: a base family compares the text with its own strings, while a derived family cuts
 * off its fragment and hands the rest to its base. Derived families point at a base inside the
 * same object, so that object must stay where it was built.
 */
#include "VersionUri.h"

#include <utility>

namespace esocial::engine {

namespace {

// All() reads these strings, which are built during static initialisation. The order between
// source files is not fixed, so no static initialiser elsewhere may call an accessor.
const std::string kW3C = "http://www.w3.org";
const std::string kIETF = "http://www.ietf.org";

// Plain concatenation, so each path must bring its own leading slash.
std::vector<std::string> W3C(std::initializer_list<const char*> paths) {
    std::vector<std::string> out;
    for (const char* p : paths) out.push_back(kW3C + p);
    return out;
}

// Members are built in declaration order, and the two comment variants store the address of the
// member just before them, so each must stay below its base. A copy of this struct would still
// point at the bases of the original.
struct Families {
    // The final slash counts in the comparison: REC-xmlenc-core-20021210 without it is not
    // accepted.
    TBcVersionURI xmlenc{kW3C + "/TR/2002/REC-xmlenc-core-20021210/", kW3C + "/TR/xmlenc-core/",
                         W3C({"/TR/2002/REC-xmlenc-core-20021210/", "/TR/2002/PR-xmlenc-core-20021003/"})};
    TBcVersionURI xmldsig{kW3C + "/TR/2002/REC-xmldsig-core-20020212/", kW3C + "/TR/xmldsig-core/",
                          {kW3C + "/TR/2002/REC-xmldsig-core-20020212/", kIETF + "/rfc/rfc3275.txt",
                           kW3C + "/TR/2001/PR-xmldsig-core-20010820/",
                           kW3C + "/TR/2001/CR-xmldsig-core-20010419/", kIETF + "/rfc/rfc3075.txt"}};
    TBcVersionURI xslt{kW3C + "/TR/1999/REC-xslt-19991116", kW3C + "/TR/xslt",
                       W3C({"/TR/1999/REC-xslt-19991116", "/TR/1999/PR-xslt-19991008",
                            "/1999/08/WD-xslt-19990813", "/1999/07/WD-xslt-19990709",
                            "/TR/1999/WD-xslt-19990421", "/TR/1998/WD-xsl-19981216",
                            "/TR/1998/WD-xsl-19980818"})};
    // WD-xslt-19990421 is listed here and under xslt, so both families match it and a caller that
    // tests them in turn gets the one it asks first.
    TBcVersionURI xpath{kW3C + "/TR/1999/REC-xpath-19991116", kW3C + "/TR/xpath",
                        W3C({"/TR/1999/REC-xpath-19991116", "/TR/1999/PR-xpath-19991008",
                             "/1999/08/WD-xpath-19990813", "/1999/07/WD-xpath-19990709",
                             "/TR/1999/WD-xslt-19990421"})};
    TBcVersionURI xpathFilter2{kW3C + "/2002/06/xmldsig-filter2", kW3C + "/TR/xmldsig-filter2",
                               W3C({"/TR/2002/REC-xmldsig-filter2-20021108",
                                    "/TR/2002/PR-xmldsig-filter2-20020827",
                                    "/TR/2002/CR-xmldsig-filter2-20020718",
                                    "/TR/2002/WD-xmldsig-filter2-20020620",
                                    "/TR/2002/WD-xmldsig-filter2-20020425", "/2002/06/xmldsig-filter2",
                                    "/2002/04/xmldsig-filter2"})};
    TBcVersionURI c14n{kW3C + "/TR/2001/REC-xml-c14n-20010315", kW3C + "/TR/xml-c14n",
                       W3C({"/TR/2001/REC-xml-c14n-20010315", "/TR/2001/PR-xml-c14n-20010119",
                            "/TR/2000/CR-xml-c14n-20001212", "/TR/2000/CR-xml-c14n-20001026",
                            "/TR/2000/WD-xml-c14n-20001011", "/TR/2000/WD-xml-c14n-20000907",
                            "/TR/2000/WD-xml-c14n-20000710", "/TR/2000/WD-xml-c14n-20000613",
                            "/TR/2000/WD-xml-c14n-20000601", "/TR/2000/WD-xml-c14n-20000119",
                            "/TR/1999/WD-xml-c14n-19991115", "/TR/1999/WD-xml-c14n-19991109",
                            "/1999/07/WD-xml-c14n-19990729"})};
    TBcVersionURI c14nComments{c14n, "#WithComments"};
    TBcVersionURI excC14n{kW3C + "/2001/10/xml-exc-c14n#", kW3C + "/TR/xml-exc-c14n/",
                          W3C({"/TR/2002/REC-xml-exc-c14n-20020718/", "/TR/2002/PR-xml-exc-c14n-20020524/",
                               "/TR/2002/CR-xml-exc-c14n-20020212", "/TR/2001/WD-xml-exc-c14n-20011120",
                               "/2001/10/xml-exc-c14n", "/2001/10/xml-exc-c14n#"})};
    TBcVersionURI excC14nComments{excC14n, "#WithComments"};
};

const Families& All() {
    static const Families families;
    return families;
}

}  // namespace

TBcVersionURI::TBcVersionURI(std::string defaultIdentifier, std::string latestIdentifier,
                             std::vector<std::string> versions)
    : defaultIdentifier_(std::move(defaultIdentifier)),
      latestIdentifier_(std::move(latestIdentifier)),
      versions_(std::move(versions)) {}

// The version list is copied without the anchor, since Matches strips the anchor before the base
// compares. The base is kept by address and must outlive this object.
TBcVersionURI::TBcVersionURI(const TBcVersionURI& base, std::string anchor)
    : latestIdentifier_(base.latestIdentifier_ + anchor),
      versions_(base.versions_),
      base_(&base),
      anchor_(std::move(anchor)) {
    std::string d = base.defaultIdentifier_;
    // Avoids a doubled "#": "xml-exc-c14n#" plus "#WithComments" gives
    // "xml-exc-c14n#WithComments". From here on only anchor_ may be used, as the parameter has
    // been moved from.
    if (!d.empty() && d.back() == '#') d.pop_back();
    defaultIdentifier_ = d + anchor_;
}

bool TBcVersionURI::Matches(std::string_view id) const {
    if (id == defaultIdentifier_) return true;
    // The fragment is required and something must precede it. "/TR/xml-c14n#WithComments" on the
    // W3C host is reduced to the latest address of the base and accepted; the same text without
    // the fragment is refused.
    if (base_ != nullptr) {
        return id.size() > anchor_.size() && id.ends_with(anchor_) &&
               base_->Matches(id.substr(0, id.size() - anchor_.size()));
    }
    if (id == latestIdentifier_) return true;
    // One trailing "#" is tolerated on the listed versions only; the default and latest
    // identifiers were compared above with it still in place.
    if (!id.empty() && id.back() == '#') id.remove_suffix(1);
    for (const std::string& v : versions_)
        if (id == v) return true;
    return false;
}

bool TBcVersionURI::Matches(std::u16string_view id) const {
    // Identifiers are ASCII in practice; any unit the 8-bit system code page cannot hold
    // becomes "?" and so can never match.
    std::string narrow;
    narrow.reserve(id.size());
    // Every unit from 0x80 up becomes "?", which no stored identifier contains. A surrogate pair
    // gives two of them.
    for (char16_t u : id) narrow.push_back(u < 0x80 ? static_cast<char>(u) : '?');
    return Matches(std::string_view(narrow));
}

const TBcVersionURI& XmlEncryptionURI() { return All().xmlenc; }
const TBcVersionURI& XmlSignatureURI() { return All().xmldsig; }
const TBcVersionURI& XsltURI() { return All().xslt; }
const TBcVersionURI& XPathURI() { return All().xpath; }
const TBcVersionURI& XPathFilter2URI() { return All().xpathFilter2; }
const TBcVersionURI& CanonicalXmlURI() { return All().c14n; }
const TBcVersionURI& CanonicalXmlWithCommentsURI() { return All().c14nComments; }
const TBcVersionURI& ExclusiveCanonicalXmlURI() { return All().excC14n; }
const TBcVersionURI& ExclusiveCanonicalXmlWithCommentsURI() { return All().excC14nComments; }

// A value outside the enumeration gives the same empty string as xcmNone. With no default label,
// compilers that check switches over enumerations can report a new method that has no case here.
std::string CanonicalizationMethodIdentifier(TBcXMLCanonicalizationMethod method) {
    switch (method) {
        case xcmCanon: return CanonicalXmlURI().DefaultIdentifier();
        case xcmCanonComment: return CanonicalXmlWithCommentsURI().DefaultIdentifier();
        case xcmExclCanon: return ExclusiveCanonicalXmlURI().DefaultIdentifier();
        case xcmExclCanonComment: return ExclusiveCanonicalXmlWithCommentsURI().DefaultIdentifier();
        case xcmMinCanon: return kMinimalCanonicalizationURI;
        case xcmNone: break;
    }
    return {};
}

}  // namespace esocial::engine
