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

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "XmlNames.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace esocial::engine {

// One child of KeyInfo.
class TElXMLKeyInfoItem {
public:
    virtual ~TElXMLKeyInfoItem() = default;
    // Fills the item from a child of KeyInfo (does nothing in the base).
    virtual void ReadElement(TElXMLDOMElement* element);
    // A new node for `document`; none in the base.
    virtual std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter);
};

// An item that carries a key.
class TElXMLKeyInfoData : public TElXMLKeyInfoItem {
public:
    explicit TElXMLKeyInfoData(bool ownsKeyObjects = false) : OwnsKeyObjects(ownsKeyObjects) {}
    bool OwnsKeyObjects;
};

// An HMAC key (for keyed-hash signatures).
class TElXMLKeyInfoSymmetricData : public TElXMLKeyInfoData {
public:
    using TElXMLKeyInfoData::TElXMLKeyInfoData;
    std::string Key;
};

class TElXMLKeyInfoAsymmetricData : public TElXMLKeyInfoData {
public:
    using TElXMLKeyInfoData::TElXMLKeyInfoData;
};

// KeyValue/RSAKeyValue.
class TElXMLKeyInfoRSAData : public TElXMLKeyInfoAsymmetricData {
public:
    using TElXMLKeyInfoAsymmetricData::TElXMLKeyInfoAsymmetricData;
    std::string Modulus;   // big-endian
    std::string Exponent;  // big-endian
    // The private key that signs, when this data is used as the signer's key.
    std::shared_ptr<crypto::PrivateKey> PrivateKey;
    // Public key material: set when Modulus and Exponent form a key.
    bool HasKey() const { return !Modulus.empty() && !Exponent.empty(); }

    // Copies Modulus and Exponent from the certificate's public key.
    void RefreshFromKey(const crypto::Certificate& certificate);
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

// KeyValue/DSAKeyValue.
class TElXMLKeyInfoDSAData : public TElXMLKeyInfoAsymmetricData {
public:
    using TElXMLKeyInfoAsymmetricData::TElXMLKeyInfoAsymmetricData;
    std::string P, Q, G, Y, J, Seed, PgenCounter;
    bool HasKey() const { return !P.empty() && !Q.empty() && !G.empty() && !Y.empty(); }
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

// KeyValue/xenc:DHKeyValue.
class TElXMLKeyInfoDHData : public TElXMLKeyInfoAsymmetricData {
public:
    using TElXMLKeyInfoAsymmetricData::TElXMLKeyInfoAsymmetricData;
    std::string P, Q, Generator, Public, Seed, PgenCounter;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

// PGPData: key id and key packets (kept as bytes).
class TElXMLKeyInfoPGPData : public TElXMLKeyInfoAsymmetricData {
public:
    using TElXMLKeyInfoAsymmetricData::TElXMLKeyInfoAsymmetricData;
    std::string KeyID;
    std::vector<std::string> KeyPackets;
    bool SuppressKeyID = false;
    bool IncludeKeyValue = true;
    // EElXMLError "Index out of bounds (%d)." outside the list.
    const std::string& GetKeyPacket(int index) const;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

// X509IssuerSerial.
class TElXMLIssuerSerial : public TElXMLCustomElement {
public:
    TElXMLIssuerSerial();
    TElXMLIssuerSerial(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix);

    TElXMLName IssuerName;
    std::string SerialNumber;  // big-endian magnitude
    bool SerialAsHex = false;
    bool IsEmpty() const { return IssuerName.attributes.empty() && SerialNumber.empty(); }

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

private:
    std::u16string FElementName, FNamespaceURI, FPrefix;
};

// Bits of TElXMLKeyInfoX509Data::X509Parts.
inline constexpr int xkiIssuerSerial = 1;
inline constexpr int xkiSKI = 2;
inline constexpr int xkiSubjectName = 4;
inline constexpr int xkiCertificate = 8;
inline constexpr int xkiCRL = 16;

// X509Data: one certificate, or a storage of several.
class TElXMLKeyInfoX509Data : public TElXMLKeyInfoAsymmetricData {
public:
    using TElXMLKeyInfoAsymmetricData::TElXMLKeyInfoAsymmetricData;
    ~TElXMLKeyInfoX509Data() override;

    std::optional<crypto::Certificate> Certificate;
    // The certificate's private key when this data signs (kept in process, never written).
    std::shared_ptr<crypto::PrivateKey> PrivateKey;
    std::optional<std::vector<crypto::Certificate>> CertStorage;
    int X509Parts = xkiIssuerSerial | xkiSubjectName | xkiCertificate;
    bool IncludeKeyValue = true;
    std::vector<std::unique_ptr<TElXMLIssuerSerial>> IssuerSerials;
    std::vector<TElXMLName> SubjectNames;
    std::vector<std::string> SKIs;
    std::string CRL;
    bool SerialAsHex = false;

    // The certificate that key information derives the key value from (single, else the
    // storage's first); none when there is no certificate.
    const crypto::Certificate* ChosenCertificate() const;
    // Refills the issuer-serial, subject-name and SKI lists from the certificates.
    void RefreshFromCertificates();
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

// Any other child of KeyInfo, kept by reference and copied back out.
class TElXMLKeyInfoNode : public TElXMLKeyInfoItem {
public:
    TElXMLDOMNode* Node = nullptr;
    void ReadNode(TElXMLDOMNode* node) { Node = node; }
    void ReadElement(TElXMLDOMElement* element) override { Node = element; }
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

class TElXMLKeyInfoRetrievalMethod : public TElXMLKeyInfoItem {
public:
    std::u16string Type;
    std::u16string URI;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
};

class TElXMLKeyInfo;

// xenc:AgreementMethod.
class TElXMLKeyInfoAgreementMethod : public TElXMLKeyInfoItem {
public:
    TElXMLKeyInfoAgreementMethod();
    ~TElXMLKeyInfoAgreementMethod() override;
    std::u16string Algorithm;
    std::string KANonce;
    std::u16string DigestMethod;
    TElXMLKeyInfo& OriginatorKeyInfo();  // created on first use
    TElXMLKeyInfo& RecipientKeyInfo();
    bool HasOriginatorKeyInfo() const { return FOriginator != nullptr; }
    bool HasRecipientKeyInfo() const { return FRecipient != nullptr; }
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMNode> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;

private:
    std::unique_ptr<TElXMLKeyInfo> FOriginator;
    std::unique_ptr<TElXMLKeyInfo> FRecipient;
};

// KeyInfo.
class TElXMLKeyInfo : public TElXMLCustomElement {
public:
    TElXMLKeyInfo();
    TElXMLKeyInfo(std::u16string elementName, std::u16string namespaceURI, std::u16string prefix);
    ~TElXMLKeyInfo() override;

    std::u16string Id;
    std::u16string KeyName;

    // The key data the items were derived from (not owned).
    TElXMLKeyInfoData* KeyData() const { return FKeyData; }
    void SetKeyData(TElXMLKeyInfoData* keyData);

    int Add(std::unique_ptr<TElXMLKeyInfoItem> item);  // -1 for none
    void Delete(int index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TElXMLKeyInfoItem* Item(int index) const;
    bool IsEmpty() const;

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

private:
    std::u16string FElementName, FNamespaceURI, FPrefix;
    TElXMLKeyInfoData* FKeyData = nullptr;
    std::vector<std::unique_ptr<TElXMLKeyInfoItem>> FItems;
};

// Arbitrary-size serial numbers: big-endian magnitude <-> decimal / hexadecimal text.
std::u16string SerialToDecimal(const std::string& magnitude);
std::u16string SerialToHexWords(const std::string& magnitude);  // "0" + 8 hex digits per 32-bit word
// The serial text of X509SerialNumber (decimal, or hexadecimal when it starts with "0" or holds
// non-decimal characters) as a magnitude padded to a multiple of four bytes.
std::string SerialFromText(std::u16string_view text);

}  // namespace esocial::engine
