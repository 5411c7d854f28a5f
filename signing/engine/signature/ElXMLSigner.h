// The signer and the verifier of XML signatures, over a common processor base.
//
//   TElXMLSigner signer;
//   signer.SetSignatureType(xstEnveloped);
//   signer.SetSignatureMethod(xsmRSA_SHA256);
//   signer.KeyData = &x509;          // TElXMLKeyInfoX509Data with Certificate and PrivateKey
//   signer.References = &references;
//   signer.ComputeReferenceDigests();
//   signer.PrepareSignature();
//   signer.SignatureData().NamespacePrefixes = u"#default";
//   signer.WriteSignature(document->DocumentElement());
//
// Departures from the plain reading of the signing steps, on purpose:
//  * every reference that cannot be digested makes WriteSignature fail (never a signature with a
//    stale or missing digest);
//  * an enveloped signature written into an element that already holds a Signature child
//    replaces it (the digests are then computed again without the old signature);
//  * a certificate without private key is refused with its own message (kMsgNoPrivateKey);
//    "RSA key data expected." stays for keys that are not RSA.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ElXMLKeyInfo.h"
#include "ElXMLReference.h"
#include "ElXMLSignature.h"
#include "VersionUri.h"
#include "XmlFormatter.h"
#include "XmlProcessor.h"

namespace esocial::engine {

enum TElXMLSignatureType { xstDetached = 0, xstEnveloping = 1, xstEnveloped = 2 };
enum TElXMLSigMethodType { xmtSig = 0, xmtMAC = 1 };
enum TElXMLMACMethod {
    xmmHMAC_MD5 = 0,
    xmmHMAC_SHA1,
    xmmHMAC_SHA224,
    xmmHMAC_SHA256,
    xmmHMAC_SHA384,
    xmmHMAC_SHA512,
    xmmHMAC_RIPEMD160
};
enum TElXMLSignatureMethod {
    xsmDSS = 0,
    xsmRSA_SHA1,
    xsmRSA_MD5,
    xsmRSA_SHA256,
    xsmRSA_SHA384,
    xsmRSA_SHA512,
    xsmRSA_RIPEMD160,
    xsmRSA_SHA224
};

// Identifiers of the method tables; empty text for a value outside them.
std::u16string SignatureMethodURI(TElXMLSignatureMethod method);
std::u16string MACMethodURI(TElXMLMACMethod method);
int MACOutputLength(TElXMLMACMethod method);

// The key the processor works with.
struct TElXMLKeyMaterial {
    enum Kind { None, RSA, DSA, HMAC } kind = None;
    std::shared_ptr<crypto::PrivateKey> privateKey;  // signing key, when there is one
    std::optional<crypto::Certificate> certificate;  // public key from a certificate
    std::string modulus, exponent;                   // public key from an RSA key value
    std::string hmacKey;
};

class TElXMLSigProcessor : public TElXMLProcessor {
public:
    explicit TElXMLSigProcessor(TElComponent* owner = nullptr);
    virtual ~TElXMLSigProcessor();
    TElXMLSigProcessor(const TElXMLSigProcessor&) = delete;
    TElXMLSigProcessor& operator=(const TElXMLSigProcessor&) = delete;

    // The key information item that supplies the key (not owned).
    TElXMLKeyInfoData* KeyData = nullptr;
    // The references to sign (not owned).
    TElXMLReferenceList* References = nullptr;

    TElXMLSignature& SignatureData();
    // UTF-8 octets of the canonical SignedInfo of the last signing or loading.
    const std::string& SignedBytes() const { return FSignedBytes; }
    const TElXMLKeyMaterial& KeyMaterial() const { return FKeyMaterial; }

protected:
    // Chooses the key material; false when none fits.
    bool SelectKeyMaterial(bool needPrivateKey);
    void DiscardSignature();

    std::unique_ptr<TElXMLSignature> FSignature;
    std::string FSignedBytes;
    TElXMLKeyMaterial FKeyMaterial;
};

class TElXMLSigner : public TElXMLSigProcessor {
public:
    explicit TElXMLSigner(TElComponent* owner = nullptr);
    ~TElXMLSigner() override;

    TElXMLCanonicalizationMethod CanonicalizationMethod() const { return FCanonicalizationMethod; }
    // xcmNone raises EElXMLSecurityError "No canonicalization method used." (value kept).
    void SetCanonicalizationMethod(TElXMLCanonicalizationMethod method);
    TElXMLSignatureType SignatureType = xstDetached;
    TElXMLSignatureCompliance SignatureCompliance = xscDSIG;
    TElXMLSigMethodType SignatureMethodType = xmtSig;
    TElXMLMACMethod MACMethod = xmmHMAC_MD5;
    TElXMLSignatureMethod SignatureMethod = xsmDSS;
    bool IncludeKey = true;
    std::u16string KeyName;
    // Layout of the written elements: when either event is set, WriteSignature writes through
    // one element formatter carrying both; otherwise the elements are written plainly.
    TElXMLFormatElementEvent OnFormatElement;
    TElXMLFormatTextEvent OnFormatText;

    void ComputeReferenceDigests();
    void PrepareSignature();
    // Writes the signature into (or around) `node` and returns the node handed back: the given
    // node for enveloped and detached signatures, the signature element for enveloping ones and
    // for a detached signature written without node (into a document the signer keeps).
    TElXMLDOMNode* WriteSignature(TElXMLDOMNode* node);

private:
    void CheckKeyAgainstMethod();
    void ComputeSignatureValue(const std::string& bytes);
    bool RemoveOldSignatures(TElXMLDOMElement* holder);

    TElXMLCanonicalizationMethod FCanonicalizationMethod = xcmCanon;
    std::unique_ptr<TElXMLDOMDocument> FOwnDocument;
};

// Placement flags of a loaded signature.
inline constexpr int xspDetached = 1;
inline constexpr int xspEnveloping = 2;
inline constexpr int xspEnveloped = 4;

class TElXMLVerifier : public TElXMLSigProcessor {
public:
    explicit TElXMLVerifier(TElComponent* owner = nullptr);
    ~TElXMLVerifier() override;

    TElXMLCanonicalizationMethod CanonicalizationMethod = xcmCanon;
    TElXMLSignatureCompliance SignatureCompliance = xscDSIG;
    TElXMLSigMethodType SignatureMethodType = xmtSig;
    TElXMLMACMethod MACMethod = xmmHMAC_MD5;
    TElXMLSignatureMethod SignatureMethod = xsmDSS;
    std::u16string KeyName;
    int PlacementFlags = 0;

    TElXMLDOMElement* SignatureElement() const { return FSignatureElement; }
    // The references of the loaded signature (lent by its SignedInfo).
    TElXMLReferenceList* LoadedReferences();

    void ForgetSignature();
    // Reads the signature at or below the element.
    void LoadSignatureElement(TElXMLDOMElement* element);
    // Takes the loaded signature out of its document.
    void DetachSignature();

    // Checks beyond loading (this system's own addition, so that a tampered document is
    // caught by its own code): every same-document reference digested again and compared;
    // `failures` receives one line per failing reference.
    bool ValidateReferences(std::vector<std::string>* failures = nullptr);
    // The signature value over the signed bytes, with the key of KeyData, else the certificate or
    // RSA key value of the loaded key information.
    bool ValidateSignature();

private:
    TElXMLDOMElement* FSignatureElement = nullptr;
};

}  // namespace esocial::engine
