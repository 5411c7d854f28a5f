// The XML signature in memory: Signature with SignedInfo, SignatureValue, KeyInfo and Object
// items, each reading itself from an element and writing itself as a new element.
//
// Structures that were read keep observers of the elements they came from, and deep copies of
// foreign object content made in the same document: free the structures before the document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "BcXMLKeyInfo.h"
#include "BcXMLReference.h"

namespace esocial::engine {

// The EBICS H003 namespace of AuthSignature.
inline constexpr const char16_t* kEbicsH003Namespace = u"http://www.ebics.org/H003";

enum TBcXMLSignatureCompliance { xscDSIG = 0, xscEBICS = 1 };

class TBcXMLSignatureMethodType : public TBcXMLCustomElement {
public:
    std::u16string Algorithm;
    int HMACOutputLength = 0;  // 0 or less: absent
    bool IsEmpty() const { return Algorithm.empty() && HMACOutputLength <= 0; }

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;
};

class TBcXMLSignedInfo : public TBcXMLCustomElement {
public:
    TBcXMLSignedInfo();
    ~TBcXMLSignedInfo() override;

    std::u16string Id;
    std::u16string CanonicalizationMethod;  // identifier
    TBcXMLSignatureMethodType& SignatureMethod();
    // The references: owned when read; a caller's list handed in with SetReferences is not owned.
    TBcXMLReferenceList& References();
    void SetReferences(TBcXMLReferenceList* list);  // not owned; none makes an owned empty list
    TBcXMLReferenceList* DetachReferences();        // forgets a lent list; owned lists stay

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TBcXMLSignatureMethodType> FSignatureMethod;
    std::unique_ptr<TBcXMLReferenceList> FOwnedReferences;
    TBcXMLReferenceList* FReferences = nullptr;
};

class TBcXMLSignatureValue : public TBcXMLCustomElement {
public:
    std::u16string Id;
    std::string Value;

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;
};

class TBcXMLManifest : public TBcXMLCustomElement, public TBcXMLReferenceList {
public:
    std::u16string Id;
    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;
};

class TBcXMLSignatureProperties : public TBcXMLProperties {
public:
    TBcXMLSignatureProperties();
};

class TBcXMLSignature;

// One item of an Object: a node (deep copy, owned), signature properties, a manifest or a
// nested signature.
struct TBcXMLObjectItem {
    std::unique_ptr<TBcXMLDOMNode> Node;
    std::unique_ptr<TBcXMLSignatureProperties> Properties;
    std::unique_ptr<TBcXMLManifest> Manifest;
    std::unique_ptr<TBcXMLSignature> Signature;
    TBcXMLObjectItem();
    TBcXMLObjectItem(TBcXMLObjectItem&&) noexcept;
    TBcXMLObjectItem& operator=(TBcXMLObjectItem&&) noexcept;
    ~TBcXMLObjectItem();
};

class TBcXMLObject : public TBcXMLCustomElement {
public:
    ~TBcXMLObject() override;
    std::u16string Id, MimeType, Encoding;
    std::vector<TBcXMLObjectItem> Items;
    bool IsEmpty() const { return Id.empty() && MimeType.empty() && Encoding.empty() && Items.empty(); }

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;
};

class TBcXMLObjectList {
public:
    int Add(std::unique_ptr<TBcXMLObject> object);  // -1 for none
    void Clear() { FItems.clear(); }
    void Delete(int index);                          // EBcXMLSecurityError "Index out of bounds (%d)."
    int Count() const { return static_cast<int>(FItems.size()); }
    TBcXMLObject* Item(int index) const;             // EBcXMLSecurityError "Index out of bounds (%d)."
    std::unique_ptr<TBcXMLObject> Extract(int index);

private:
    std::vector<std::unique_ptr<TBcXMLObject>> FItems;
};

class TBcXMLSignature : public TBcXMLCustomElement {
public:
    TBcXMLSignature();
    ~TBcXMLSignature() override;

    std::u16string Id;
    TBcXMLKeyInfo& KeyInfo();
    bool HasKeyInfo() const { return FKeyInfo != nullptr; }
    TBcXMLSignedInfo& SignedInfo() { return *FSignedInfo; }
    TBcXMLSignatureValue& SignatureValue() { return *FSignatureValue; }
    TBcXMLObjectList& Objects();
    // Blank-separated words: "#default" declares xmlns, any other word W declares xmlns:W.
    std::u16string NamespacePrefixes = u"#default ds";
    TBcXMLSignatureCompliance Compliance = xscDSIG;

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TBcXMLKeyInfo> FKeyInfo;
    std::unique_ptr<TBcXMLSignedInfo> FSignedInfo;
    std::unique_ptr<TBcXMLSignatureValue> FSignatureValue;
    std::unique_ptr<TBcXMLObjectList> FObjects;
};

}  // namespace esocial::engine
