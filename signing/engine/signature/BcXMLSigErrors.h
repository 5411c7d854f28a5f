// Messages and the public-key error of the signature layer.
#pragma once

#include <string>

#include "XmlElementText.h"  // kMsgNoXmlElement, kMsgInvalidXmlElement
#include "XmlErrors.h"
#include "XmlTransforms.h"    // kMsgNoXmlDocument, kMsgIndexOutOfBounds

namespace esocial::engine {

// A public key that cannot be built from the values read.
class EBcPublicKeyCryptoError : public EBcException {
public:
    explicit EBcPublicKeyCryptoError(std::string message) : EBcException(std::move(message), 0) {}
    // Lets code that holds the base exception report the concrete error by name.
    const char* ClassName() const noexcept override { return "EBcPublicKeyCryptoError"; }
};

// A template rather than finished text: %s takes the element name.
// ElementNotFoundMessage("Reference\\DigestMethod") yields "XML element 'Reference\DigestMethod'
// not found.", the backslash separating parent and child.
inline constexpr const char* kMsgElementNotFound = "XML element '%s' not found.";
inline constexpr const char* kMsgCertNotInStorage = "Signing Certificate not present in the Certificate Storage";
inline constexpr const char* kMsgInvalidPublicKey = "Invalid public key.";
// Thrown by TBcXMLReference::ComputeDigest when the reference has no data, node or stream and
// SetTargetData was never called to declare empty data as intended.
inline constexpr const char* kMsgReferenceRequireContext = "Reference require context.";
// Also from ComputeDigest, but after the transforms have run: there was input, given by assigning
// TargetData directly, and nothing came out.
inline constexpr const char* kMsgTransformChainNoData = "Transform chain returned no data.";
inline constexpr const char* kMsgNoKeyData = "No key data available.";
inline constexpr const char* kMsgHmacNotSupported = "HMAC method not supported.";
inline constexpr const char* kMsgSignatureMethodNotSupported = "Signature method not supported.";
inline constexpr const char* kMsgHmacKeyExpected = "HMAC key data expected.";
inline constexpr const char* kMsgRsaKeyExpected = "RSA key data expected.";
inline constexpr const char* kMsgDsaKeyExpected = "DSA key data expected.";
inline constexpr const char* kMsgMethodNotForCertificate = "Signature method not supported for this type of the certificate.";
inline constexpr const char* kMsgNoPrivateKey = "The certificate has no private key: it cannot sign.";
inline constexpr const char* kMsgNoCanonicalization = "No canonicalization method used.";
inline constexpr const char* kMsgUnsupportedSignatureAlgorithm = "Unsupported signature algorithm.";
inline constexpr const char* kMsgSignatureNotLoaded = "Signature not loaded or already removed.";
inline constexpr const char* kMsgSignatureIsDocumentElement =
    "The signature is the document element and envelopes no single element to take its place.";
// Holds two %s places, the second inside the parentheses, so both texts must be filled in, in that
// order, before the message is shown. Changing their number or order here means changing the code
// that formats it too.
inline constexpr const char* kMsgReferenceDigestFailed = "Reference digest failed: %s (%s)";

// "Index out of bounds (N)."
std::string IndexOutOfBoundsMessage(int index);
// "XML element 'NAME' not found."
std::string ElementNotFoundMessage(const std::string& name);

}  // namespace esocial::engine
