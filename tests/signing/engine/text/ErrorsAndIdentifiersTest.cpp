/*
 * Checks the exception classes of the XML layer and the recognition of W3C and IETF specification
 * identifiers. The first part throws each error type and catches it through a base, which pins the
 * tree that handlers rely on. The second part asks identifier families whether a given string
 * belongs to them, then checks the identifiers they produce. Families "with comments" are derived
 * from a plain family, so both halves of such a pair are tested against each other's strings.
 */
#include "VersionUri.h"
#include "XmlErrors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace esocial::engine;

namespace {

// Throws E and catches it by reference to Base, so ClassName() must still report the thrown class
// and not the base. If E didn't derive from Base, the exception would escape and fail the calling
// test. An error built from a message alone has code 0.
template <typename E, typename Base>
void ExpectCaughtAs(const char* name) {
    try {
        throw E("boom");
    } catch (const Base& e) {
        EXPECT_STREQ(e.what(), "boom");
        EXPECT_STREQ(e.ClassName(), name);
        EXPECT_EQ(e.ErrorCode(), 0);
        return;
    }
    ADD_FAILURE() << name << " not caught as its base";
}

}  // namespace

// A handler for EBcXMLSecurityError also receives the AdES and transform errors, while the other
// XML errors sit directly beneath EBcXMLError in these checks. Moving a class in the tree changes
// which handlers see it.
TEST(XmlErrors, TreeAndNames) {
    ExpectCaughtAs<EBcXMLError, EBcException>("EBcXMLError");
    ExpectCaughtAs<EBcXMLEncodingError, EBcXMLError>("EBcXMLEncodingError");
    ExpectCaughtAs<EBcXMLDecryptionError, EBcXMLError>("EBcXMLDecryptionError");
    ExpectCaughtAs<EBcXMLEncryptionError, EBcXMLError>("EBcXMLEncryptionError");
    ExpectCaughtAs<EBcXMLEncryptedDataStructureError, EBcXMLError>("EBcXMLEncryptedDataStructureError");
    ExpectCaughtAs<EBcXMLSecurityError, EBcXMLError>("EBcXMLSecurityError");
    ExpectCaughtAs<EBcXMLAdESError, EBcXMLSecurityError>("EBcXMLAdESError");
    ExpectCaughtAs<EBcXMLTransformError, EBcXMLSecurityError>("EBcXMLTransformError");
    ExpectCaughtAs<EBcXMLPathError, EBcXMLError>("EBcXMLPathError");
    ExpectCaughtAs<EXMLDOMIndexSize, EBcXMLError>("EXMLDOMIndexSize");
    ExpectCaughtAs<EXMLDOMHierarchyRequest, EBcXMLError>("EXMLDOMHierarchyRequest");
    ExpectCaughtAs<EXMLDOMWrongDocument, EBcXMLError>("EXMLDOMWrongDocument");
    ExpectCaughtAs<EXMLDOMNotSupported, EBcXMLError>("EXMLDOMNotSupported");
    ExpectCaughtAs<EXMLDOMInUseAttribute, EBcXMLError>("EXMLDOMInUseAttribute");
    ExpectCaughtAs<EXMLDOMSyntax, EBcXMLError>("EXMLDOMSyntax");
    // A transform error is not an encoding error.
    EXPECT_THROW(
        {
            try {
                // If the transform error were an encoding error, the inner handler would swallow
                // it and EXPECT_THROW would see nothing thrown.
                throw EBcXMLTransformError("x");
            } catch (const EBcXMLEncodingError&) {
            }
        },
        EBcXMLSecurityError);
}

namespace {
const std::string W = "http://www.w3.org";
struct MatchCase {
    const char* what;
    // A function returning a reference, so a case refers to the shared family object and doesn't
    // copy it.
    std::function<const TBcVersionURI&()> family;
    std::string identifier;
    bool matches;
};
}  // namespace

TEST(VersionUri, MatchingRules) {
    const MatchCase cases[] = {
        {"c14n base", CanonicalXmlURI, W + "/TR/2001/REC-xml-c14n-20010315", true},
        {"c14n not comments", CanonicalXmlWithCommentsURI, W + "/TR/2001/REC-xml-c14n-20010315", false},
        {"c14n comments", CanonicalXmlWithCommentsURI, W + "/TR/2001/REC-xml-c14n-20010315#WithComments", true},
        {"c14n comments not base", CanonicalXmlURI, W + "/TR/2001/REC-xml-c14n-20010315#WithComments", false},
        {"exc without #", ExclusiveCanonicalXmlURI, W + "/2001/10/xml-exc-c14n", true},
        {"exc with #", ExclusiveCanonicalXmlURI, W + "/2001/10/xml-exc-c14n#", true},
        {"exc comments", ExclusiveCanonicalXmlWithCommentsURI, W + "/2001/10/xml-exc-c14n#WithComments", true},
        {"exc comments not base", ExclusiveCanonicalXmlURI, W + "/2001/10/xml-exc-c14n#WithComments", false},
        {"c14n PR", CanonicalXmlURI, W + "/TR/2001/PR-xml-c14n-20010119", true},
        {"c14n PR comments", CanonicalXmlWithCommentsURI, W + "/TR/2001/PR-xml-c14n-20010119#WithComments", true},
        {"c14n latest", CanonicalXmlURI, W + "/TR/xml-c14n", true},
        {"c14n latest comments", CanonicalXmlWithCommentsURI, W + "/TR/xml-c14n#WithComments", true},
        {"anchor alone", CanonicalXmlWithCommentsURI, "#WithComments", false},
        {"xslt WD", XsltURI, W + "/TR/1999/WD-xslt-19990421", true},
        {"xpath WD xslt", XPathURI, W + "/TR/1999/WD-xslt-19990421", true},
        {"dsig RFC 3275", XmlSignatureURI, "http://www.ietf.org/rfc/rfc3275.txt", true},
        {"dsig RFC 3075", XmlSignatureURI, "http://www.ietf.org/rfc/rfc3075.txt", true},
        {"dsig case", XmlSignatureURI, "HTTP://www.w3.org/TR/2002/REC-xmldsig-core-20020212/", false},
        {"enc", XmlEncryptionURI, W + "/TR/2002/PR-xmlenc-core-20021003/", true},
        {"filter2", XPathFilter2URI, W + "/2002/04/xmldsig-filter2", true},
        {"filter2 other", XPathFilter2URI, W + "/2002/05/xmldsig-filter2", false},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(c.family().Matches(c.identifier), c.matches) << c.what;
    EXPECT_TRUE(CanonicalXmlURI().Matches(std::u16string(u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315")));
    // The UTF-16 overload must not lose a character outside ASCII: dropping the final U+00E9 would
    // leave a valid identifier and a false match.
    EXPECT_FALSE(CanonicalXmlURI().Matches(std::u16string(u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\u00e9")));
}

// A derived family shares the versions of its base and adds "#WithComments" to the identifiers.
// The exclusive identifier already ends in "#", so the result must hold one "#", not two.
TEST(VersionUri, DerivedFamiliesAndMethodIdentifiers) {
    EXPECT_EQ(CanonicalXmlWithCommentsURI().DefaultIdentifier(), W + "/TR/2001/REC-xml-c14n-20010315#WithComments");
    EXPECT_EQ(ExclusiveCanonicalXmlWithCommentsURI().DefaultIdentifier(), W + "/2001/10/xml-exc-c14n#WithComments");
    EXPECT_EQ(ExclusiveCanonicalXmlWithCommentsURI().LatestIdentifier(), W + "/TR/xml-exc-c14n/#WithComments");
    EXPECT_EQ(ExclusiveCanonicalXmlWithCommentsURI().Versions(), ExclusiveCanonicalXmlURI().Versions());
    // Compares addresses: the function has to return the same object on every call for this to
    // hold.
    EXPECT_EQ(CanonicalXmlWithCommentsURI().BaseFamily(), &CanonicalXmlURI());
    // No method has no identifier, so the result is empty and not an error.
    EXPECT_EQ(CanonicalizationMethodIdentifier(xcmNone), "");
    EXPECT_EQ(CanonicalizationMethodIdentifier(xcmCanon), W + "/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(CanonicalizationMethodIdentifier(xcmExclCanon), W + "/2001/10/xml-exc-c14n#");
    EXPECT_EQ(CanonicalizationMethodIdentifier(xcmExclCanonComment), W + "/2001/10/xml-exc-c14n#WithComments");
    EXPECT_EQ(CanonicalizationMethodIdentifier(xcmMinCanon), W + "/2000/09/xmldsig#minimal");
    // Pins the numeric value, so inserting or reordering enumerators ahead of it is noticed.
    EXPECT_EQ(static_cast<int>(xcmMinCanon), 5);
}
