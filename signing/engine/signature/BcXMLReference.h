// References of an XML signature (the Reference element: what is signed, its transforms and its
// digest), the reference list, and the generic properties container.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "XmlSupport.h"

namespace esocial::engine {

class TBcXMLTransformChain;

class TBcXMLReference : public TBcXMLCustomElement {
public:
    TBcXMLReference();
    ~TBcXMLReference() override;

    TBcXMLDigestMethod DigestMethod = xdmSHA1;
    std::string DigestValue;
    std::u16string Id;
    std::u16string Type;
    std::u16string URI;
    bool URIPresent = false;
    std::string TargetData;
    bool TargetDataSet = false;
    TBcXMLDOMNode* TargetNode = nullptr;       // not owned
    std::istream* TargetStream = nullptr;      // not owned
    std::int64_t TargetStreamOffset = 0;
    std::int64_t TargetStreamCount = 0;        // 0: up to the end

    TBcXMLTransformChain& TransformChain() { return *FChain; }
    const TBcXMLTransformChain& TransformChain() const { return *FChain; }

    void SetURI(const std::u16string& uri) {
        URI = uri;
        URIPresent = true;
    }
    void SetTargetData(const std::string& data) {
        TargetData = data;
        TargetDataSet = true;
    }

    // Digests the target after the transforms into DigestValue.
    void ComputeDigest();
    std::unique_ptr<TBcXMLReference> Clone() const;

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TBcXMLTransformChain> FChain;
};

// An ordered list that owns its references.
class TBcXMLReferenceList {
public:
    virtual ~TBcXMLReferenceList();
    virtual void Clear() { FItems.clear(); }
    int Add(std::unique_ptr<TBcXMLReference> reference);  // -1 for none
    void Delete(int index);                               // EBcXMLError "Index out of bounds (%d)."
    int Count() const { return static_cast<int>(FItems.size()); }
    TBcXMLReference* Item(int index) const;               // EBcXMLError "Index out of bounds (%d)."

private:
    std::vector<std::unique_ptr<TBcXMLReference>> FItems;
};

// One property of a properties container: Id, Target and the element it was read from.
struct TBcXMLProperty {
    std::u16string Id;
    std::u16string Target;
    TBcXMLDOMElement* Element = nullptr;  // not owned
};

// "<BaseName>Properties" holding "<BaseName>Property" children.
class TBcXMLProperties : public TBcXMLCustomElement {
public:
    TBcXMLProperties(std::u16string baseName, std::u16string namespaceURI, std::u16string prefix);
    ~TBcXMLProperties() override;

    std::u16string Id;
    int Add(std::unique_ptr<TBcXMLProperty> property);  // -1 for none
    int Count() const { return static_cast<int>(FItems.size()); }
    TBcXMLProperty* Item(int index) const;
    bool IsEmpty() const { return Id.empty() && FItems.empty(); }

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

protected:
    std::u16string FBaseName, FNamespaceURI, FPrefix;
    std::vector<std::unique_ptr<TBcXMLProperty>> FItems;
};

}  // namespace esocial::engine
