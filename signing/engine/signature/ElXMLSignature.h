// The XML signature in memory: Signature with SignedInfo, SignatureValue, KeyInfo and Object
// items, each reading itself from an element and writing itself as a new element.
//
// Structures that were read keep observers of the elements they came from, and deep copies of
// foreign object content made in the same document: free the structures before the document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "ElXMLKeyInfo.h"
#include "ElXMLReference.h"

namespace esocial::engine {

// The EBICS H003 namespace of AuthSignature.
inline constexpr const char16_t* kEbicsH003Namespace = u"http://www.ebics.org/H003";

enum TElXMLSignatureCompliance { xscDSIG = 0, xscEBICS = 1 };

class TElXMLSignatureMethodType : public TElXMLCustomElement {
public:
    std::u16string Algorithm;
    int HMACOutputLength = 0;  // 0 or less: absent
    bool IsEmpty() const { return Algorithm.empty() && HMACOutputLength <= 0; }

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;
};

class TElXMLSignedInfo : public TElXMLCustomElement {
public:
    TElXMLSignedInfo();
    ~TElXMLSignedInfo() override;

    std::u16string Id;
    std::u16string CanonicalizationMethod;  // identifier
    TElXMLSignatureMethodType& SignatureMethod();
    // The references: owned when read; a caller's list handed in with SetReferences is not owned.
    TElXMLReferenceList& References();
    void SetReferences(TElXMLReferenceList* list);  // not owned; none makes an owned empty list
    TElXMLReferenceList* DetachReferences();        // forgets a lent list; owned lists stay

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TElXMLSignatureMethodType> FSignatureMethod;
    std::unique_ptr<TElXMLReferenceList> FOwnedReferences;
    TElXMLReferenceList* FReferences = nullptr;
};

class TElXMLSignatureValue : public TElXMLCustomElement {
public:
    std::u16string Id;
    std::string Value;

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;
};

class TElXMLManifest : public TElXMLCustomElement, public TElXMLReferenceList {
public:
    std::u16string Id;
    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;
};

class TElXMLSignatureProperties : public TElXMLProperties {
public:
    TElXMLSignatureProperties();
};

class TElXMLSignature;

// One item of an Object: a node (deep copy, owned), signature properties, a manifest or a
// nested signature.
struct TElXMLObjectItem {
    std::unique_ptr<TElXMLDOMNode> Node;
    std::unique_ptr<TElXMLSignatureProperties> Properties;
    std::unique_ptr<TElXMLManifest> Manifest;
    std::unique_ptr<TElXMLSignature> Signature;
    TElXMLObjectItem();
    TElXMLObjectItem(TElXMLObjectItem&&) noexcept;
    TElXMLObjectItem& operator=(TElXMLObjectItem&&) noexcept;
    ~TElXMLObjectItem();
};

class TElXMLObject : public TElXMLCustomElement {
public:
    ~TElXMLObject() override;
    std::u16string Id, MimeType, Encoding;
    std::vector<TElXMLObjectItem> Items;
    bool IsEmpty() const { return Id.empty() && MimeType.empty() && Encoding.empty() && Items.empty(); }

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;
};

class TElXMLObjectList {
public:
    int Add(std::unique_ptr<TElXMLObject> object);  // -1 for none
    void Clear() { FItems.clear(); }
    void Delete(int index);                          // EElXMLSecurityError "Index out of bounds (%d)."
    int Count() const { return static_cast<int>(FItems.size()); }
    TElXMLObject* Item(int index) const;             // EElXMLSecurityError "Index out of bounds (%d)."
    std::unique_ptr<TElXMLObject> Extract(int index);

private:
    std::vector<std::unique_ptr<TElXMLObject>> FItems;
};

class TElXMLSignature : public TElXMLCustomElement {
public:
    TElXMLSignature();
    ~TElXMLSignature() override;

    std::u16string Id;
    TElXMLKeyInfo& KeyInfo();
    bool HasKeyInfo() const { return FKeyInfo != nullptr; }
    TElXMLSignedInfo& SignedInfo() { return *FSignedInfo; }
    TElXMLSignatureValue& SignatureValue() { return *FSignatureValue; }
    TElXMLObjectList& Objects();
    // Blank-separated words: "#default" declares xmlns, any other word W declares xmlns:W.
    std::u16string NamespacePrefixes = u"#default ds";
    TElXMLSignatureCompliance Compliance = xscDSIG;

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TElXMLKeyInfo> FKeyInfo;
    std::unique_ptr<TElXMLSignedInfo> FSignedInfo;
    std::unique_ptr<TElXMLSignatureValue> FSignatureValue;
    std::unique_ptr<TElXMLObjectList> FObjects;
};

}  // namespace esocial::engine
