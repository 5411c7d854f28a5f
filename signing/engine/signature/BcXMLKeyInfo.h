// Key information: the KeyInfo element of an XML signature and its items (key values, X.509
// data, PGP data, retrieval methods, agreement methods, foreign nodes).
//
// Byte values (modulus, serial numbers, digests...) are carried in std::string, like the rest of
// the XML-security layer. Certificates are the crypto layer's; the private key that signs stays
// in this process (crypto::PrivateKey).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "XmlNames.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace esocial::engine {

// One child of KeyInfo.
class TBcXMLKeyInfoItem {
public:
    virtual ~TBcXMLKeyInfoItem() = default;
    // Fills the item from a child of KeyInfo (does nothing in the base).
    virtual void ReadElement(TBcXMLDOMElement* element);
    // A new node for `document`; none in the base.
    virtual std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter);
};

// An item that carries a key.
class TBcXMLKeyInfoData : public TBcXMLKeyInfoItem {
public:
    explicit TBcXMLKeyInfoData(bool ownsKeyObjects = false) : OwnsKeyObjects(ownsKeyObjects) {}
    bool OwnsKeyObjects;
};

// An HMAC key (for keyed-hash signatures).
class TBcXMLKeyInfoSymmetricData : public TBcXMLKeyInfoData {
public:
    using TBcXMLKeyInfoData::TBcXMLKeyInfoData;
    std::string Key;
};

class TBcXMLKeyInfoAsymmetricData : public TBcXMLKeyInfoData {
public:
    using TBcXMLKeyInfoData::TBcXMLKeyInfoData;
};

// KeyValue/RSAKeyValue.
class TBcXMLKeyInfoRSAData : public TBcXMLKeyInfoAsymmetricData {
public:
    using TBcXMLKeyInfoAsymmetricData::TBcXMLKeyInfoAsymmetricData;
    std::string Modulus;   // big-endian
    std::string Exponent;  // big-endian
    // The private key that signs, when this data is used as the signer's key.
    std::shared_ptr<crypto::PrivateKey> PrivateKey;
    // Public key material: set when Modulus and Exponent form a key.
    bool HasKey() const { return !Modulus.empty() && !Exponent.empty(); }

    // Copies Modulus and Exponent from the certificate's public key.
    void RefreshFromKey(const crypto::Certificate& certificate);
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

// KeyValue/DSAKeyValue.
class TBcXMLKeyInfoDSAData : public TBcXMLKeyInfoAsymmetricData {
public:
    using TBcXMLKeyInfoAsymmetricData::TBcXMLKeyInfoAsymmetricData;
    std::string P, Q, G, Y, J, Seed, PgenCounter;
    bool HasKey() const { return !P.empty() && !Q.empty() && !G.empty() && !Y.empty(); }
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

// KeyValue/xenc:DHKeyValue.
class TBcXMLKeyInfoDHData : public TBcXMLKeyInfoAsymmetricData {
public:
    using TBcXMLKeyInfoAsymmetricData::TBcXMLKeyInfoAsymmetricData;
    std::string P, Q, Generator, Public, Seed, PgenCounter;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

// PGPData: key id and key packets (kept as bytes).
class TBcXMLKeyInfoPGPData : public TBcXMLKeyInfoAsymmetricData {
public:
    using TBcXMLKeyInfoAsymmetricData::TBcXMLKeyInfoAsymmetricData;
    std::string KeyID;
    std::vector<std::string> KeyPackets;
    bool SuppressKeyID = false;
    bool IncludeKeyValue = true;
    // EBcXMLError "Index out of bounds (%d)." outside the list.
    const std::string& GetKeyPacket(int index) const;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

// X509IssuerSerial.
class TBcXMLIssuerSerial : public TBcXMLCustomElement {
public:
    TBcXMLIssuerSerial();
    TBcXMLIssuerSerial(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix);

    TBcXMLName IssuerName;
    std::string SerialNumber;  // big-endian magnitude
    bool SerialAsHex = false;
    bool IsEmpty() const { return IssuerName.attributes.empty() && SerialNumber.empty(); }

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

private:
    std::u16string FElementName, FNamespaceURI, FPrefix;
};

// Bits of TBcXMLKeyInfoX509Data::X509Parts.
inline constexpr int xkiIssuerSerial = 1;
inline constexpr int xkiSKI = 2;
inline constexpr int xkiSubjectName = 4;
inline constexpr int xkiCertificate = 8;
inline constexpr int xkiCRL = 16;

// X509Data: one certificate, or a storage of several.
class TBcXMLKeyInfoX509Data : public TBcXMLKeyInfoAsymmetricData {
public:
    using TBcXMLKeyInfoAsymmetricData::TBcXMLKeyInfoAsymmetricData;
    ~TBcXMLKeyInfoX509Data() override;

    std::optional<crypto::Certificate> Certificate;
    // The certificate's private key when this data signs (kept in process, never written).
    std::shared_ptr<crypto::PrivateKey> PrivateKey;
    std::optional<std::vector<crypto::Certificate>> CertStorage;
    int X509Parts = xkiIssuerSerial | xkiSubjectName | xkiCertificate;
    bool IncludeKeyValue = true;
    std::vector<std::unique_ptr<TBcXMLIssuerSerial>> IssuerSerials;
    std::vector<TBcXMLName> SubjectNames;
    std::vector<std::string> SKIs;
    std::string CRL;
    bool SerialAsHex = false;

    // The certificate that key information derives the key value from (single, else the
    // storage's first); none when there is no certificate.
    const crypto::Certificate* ChosenCertificate() const;
    // Refills the issuer-serial, subject-name and SKI lists from the certificates.
    void RefreshFromCertificates();
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

// Any other child of KeyInfo, kept by reference and copied back out.
class TBcXMLKeyInfoNode : public TBcXMLKeyInfoItem {
public:
    TBcXMLDOMNode* Node = nullptr;
    void ReadNode(TBcXMLDOMNode* node) { Node = node; }
    void ReadElement(TBcXMLDOMElement* element) override { Node = element; }
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

class TBcXMLKeyInfoRetrievalMethod : public TBcXMLKeyInfoItem {
public:
    std::u16string Type;
    std::u16string URI;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
};

class TBcXMLKeyInfo;

// xenc:AgreementMethod.
class TBcXMLKeyInfoAgreementMethod : public TBcXMLKeyInfoItem {
public:
    TBcXMLKeyInfoAgreementMethod();
    ~TBcXMLKeyInfoAgreementMethod() override;
    std::u16string Algorithm;
    std::string KANonce;
    std::u16string DigestMethod;
    TBcXMLKeyInfo& OriginatorKeyInfo();  // created on first use
    TBcXMLKeyInfo& RecipientKeyInfo();
    bool HasOriginatorKeyInfo() const { return FOriginator != nullptr; }
    bool HasRecipientKeyInfo() const { return FRecipient != nullptr; }
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMNode> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;

private:
    std::unique_ptr<TBcXMLKeyInfo> FOriginator;
    std::unique_ptr<TBcXMLKeyInfo> FRecipient;
};

// KeyInfo.
class TBcXMLKeyInfo : public TBcXMLCustomElement {
public:
    TBcXMLKeyInfo();
    TBcXMLKeyInfo(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix);
    ~TBcXMLKeyInfo() override;

    std::u16string Id;
    std::u16string KeyName;

    // The key data the items were derived from (not owned).
    TBcXMLKeyInfoData* KeyData() const { return FKeyData; }
    void SetKeyData(TBcXMLKeyInfoData* keyData);

    int Add(std::unique_ptr<TBcXMLKeyInfoItem> item);  // -1 for none
    void Delete(int index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TBcXMLKeyInfoItem* Item(int index) const;
    bool IsEmpty() const;

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

private:
    std::u16string FElementName, FNamespaceURI, FPrefix;
    TBcXMLKeyInfoData* FKeyData = nullptr;
    std::vector<std::unique_ptr<TBcXMLKeyInfoItem>> FItems;
};

// Arbitrary-size serial numbers: big-endian magnitude <-> decimal / hexadecimal text.
std::u16string SerialToDecimal(const std::string& magnitude);
std::u16string SerialToHexWords(const std::string& magnitude);  // "0" + 8 hex digits per 32-bit word
// The serial text of X509SerialNumber (decimal, or hexadecimal when it starts with "0" or holds
// non-decimal characters) as a magnitude padded to a multiple of four bytes.
std::string SerialFromText(std::u16string_view text);

}  // namespace esocial::engine
