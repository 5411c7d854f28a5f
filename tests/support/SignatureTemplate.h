// The enveloped-signature template of the eSocial profile (canonical XML 1.0, RSA-SHA256,
// SHA-256, the certificate in KeyInfo), empty: `xmlsec1 --sign` fills it in, and it is also a
// signature of the right shape for schema checks.
#pragma once

namespace esocial::testsupport {

inline constexpr const char* kSignatureTemplate =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<Reference URI=\"\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue></DigestValue>"
    "</Reference></SignedInfo><SignatureValue></SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";

}  // namespace esocial::testsupport
