// The signer and the verifier of XML signatures, over a common processor base.
//
//   TBcXMLSigner signer;
//   signer.SetSignatureType(xstEnveloped);
//   signer.SetSignatureMethod(xsmRSA_SHA256);
//   signer.KeyData = &x509;          // TBcXMLKeyInfoX509Data with Certificate and PrivateKey
//   signer.References = &references;
//   signer.ComputeReferenceDigests();
//   signer.PrepareSignature();
//   signer.SignatureData().NamespacePrefixes = u"#default";
//   signer.WriteSignature(document->DocumentElement());
//
// What the signer guarantees:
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

#include "BcXMLKeyInfo.h"
#include "BcXMLReference.h"
#include "BcXMLSignature.h"
#include "VersionUri.h"
#include "XmlFormatter.h"
#include "XmlProcessor.h"

namespace esocial::engine {

enum TBcXMLSignatureType { xstDetached = 0, xstEnveloping = 1, xstEnveloped = 2 };
enum TBcXMLSigMethodType { xmtSig = 0, xmtMAC = 1 };
enum TBcXMLMACMethod {
    xmmHMAC_MD5 = 0,
    xmmHMAC_SHA1,
    xmmHMAC_SHA224,
    xmmHMAC_SHA256,
    xmmHMAC_SHA384,
    xmmHMAC_SHA512,
    xmmHMAC_RIPEMD160
};
enum TBcXMLSignatureMethod {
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
std::u16string SignatureMethodURI(TBcXMLSignatureMethod method);
std::u16string MACMethodURI(TBcXMLMACMethod method);
int MACOutputLength(TBcXMLMACMethod method);

// The key the processor works with.
struct TBcXMLKeyMaterial {
    enum Kind { None, RSA, DSA, HMAC } kind = None;
    std::shared_ptr<crypto::PrivateKey> privateKey;  // signing key, when there is one
    std::optional<crypto::Certificate> certificate;  // public key from a certificate
    std::string modulus, exponent;                   // public key from an RSA key value
    std::string hmacKey;
};

class TBcXMLSigProcessor : public TBcXMLProcessor {
public:
    explicit TBcXMLSigProcessor(TBcComponent* owner = nullptr);
    virtual ~TBcXMLSigProcessor();
    TBcXMLSigProcessor(const TBcXMLSigProcessor&) = delete;
    TBcXMLSigProcessor& operator=(const TBcXMLSigProcessor&) = delete;

    // The key information item that supplies the key (not owned).
    TBcXMLKeyInfoData* KeyData = nullptr;
    // The references to sign (not owned).
    TBcXMLReferenceList* References = nullptr;

    TBcXMLSignature& SignatureData();
    // UTF-8 octets of the canonical SignedInfo of the last signing or loading.
    const std::string& SignedBytes() const { return FSignedBytes; }
    const TBcXMLKeyMaterial& KeyMaterial() const { return FKeyMaterial; }

protected:
    // Chooses the key material; false when none fits.
    bool SelectKeyMaterial(bool needPrivateKey);
    void DiscardSignature();

    std::unique_ptr<TBcXMLSignature> FSignature;
    std::string FSignedBytes;
    TBcXMLKeyMaterial FKeyMaterial;
};

class TBcXMLSigner : public TBcXMLSigProcessor {
public:
    explicit TBcXMLSigner(TBcComponent* owner = nullptr);
    ~TBcXMLSigner() override;

    TBcXMLCanonicalizationMethod CanonicalizationMethod() const { return FCanonicalizationMethod; }
    // xcmNone raises EBcXMLSecurityError "No canonicalization method used." (value kept).
    void SetCanonicalizationMethod(TBcXMLCanonicalizationMethod method);
    TBcXMLSignatureType SignatureType = xstDetached;
    TBcXMLSignatureCompliance SignatureCompliance = xscDSIG;
    TBcXMLSigMethodType SignatureMethodType = xmtSig;
    TBcXMLMACMethod MACMethod = xmmHMAC_MD5;
    TBcXMLSignatureMethod SignatureMethod = xsmDSS;
    bool IncludeKey = true;
    std::u16string KeyName;
    // Layout of the written elements: when either event is set, WriteSignature writes through
    // one element formatter carrying both; otherwise the elements are written plainly.
    TBcXMLFormatElementEvent OnFormatElement;
    TBcXMLFormatTextEvent OnFormatText;

    void ComputeReferenceDigests();
    void PrepareSignature();
    // Writes the signature into (or around) `node` and returns the node handed back: the given
    // node for enveloped and detached signatures, the signature element for enveloping ones and
    // for a detached signature written without node (into a document the signer keeps).
    TBcXMLDOMNode* WriteSignature(TBcXMLDOMNode* node);

    // Where WriteSignature puts an enveloped signature into `holder`: before the node returned,
    // its last child when that is blank text (so the holder's closing line stays last), or after
    // every child when none is returned.
    static TBcXMLDOMNode* EnvelopedSignatureBefore(TBcXMLDOMNode* holder);
    // Whether `holder` holds signatures that an enveloped one written into it replaces.
    static bool HoldsOldSignatures(const TBcXMLDOMElement* holder);

private:
    void CheckKeyAgainstMethod();
    void ComputeSignatureValue(const std::string& bytes);
    bool RemoveOldSignatures(TBcXMLDOMElement* holder);

    TBcXMLCanonicalizationMethod FCanonicalizationMethod = xcmCanon;
    std::unique_ptr<TBcXMLDOMDocument> FOwnDocument;
};

// Placement flags of a loaded signature.
inline constexpr int xspDetached = 1;
inline constexpr int xspEnveloping = 2;
inline constexpr int xspEnveloped = 4;

class TBcXMLVerifier : public TBcXMLSigProcessor {
public:
    explicit TBcXMLVerifier(TBcComponent* owner = nullptr);
    ~TBcXMLVerifier() override;

    TBcXMLCanonicalizationMethod CanonicalizationMethod = xcmCanon;
    TBcXMLSignatureCompliance SignatureCompliance = xscDSIG;
    TBcXMLSigMethodType SignatureMethodType = xmtSig;
    TBcXMLMACMethod MACMethod = xmmHMAC_MD5;
    TBcXMLSignatureMethod SignatureMethod = xsmDSS;
    std::u16string KeyName;
    int PlacementFlags = 0;

    TBcXMLDOMElement* SignatureElement() const { return FSignatureElement; }
    // The references of the loaded signature (lent by its SignedInfo).
    TBcXMLReferenceList* LoadedReferences();

    void ForgetSignature();
    // Reads the signature at or below the element.
    void LoadSignatureElement(TBcXMLDOMElement* element);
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
    TBcXMLDOMElement* FSignatureElement = nullptr;
};

}  // namespace esocial::engine
