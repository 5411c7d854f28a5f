// References of an XML signature (the Reference element: what is signed, its transforms and its
// digest), the reference list, and the generic properties container.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "XmlSupport.h"

namespace esocial::engine {

class TElXMLTransformChain;

class TElXMLReference : public TElXMLCustomElement {
public:
    TElXMLReference();
    ~TElXMLReference() override;

    TElXMLDigestMethod DigestMethod = xdmSHA1;
    std::string DigestValue;
    std::u16string Id;
    std::u16string Type;
    std::u16string URI;
    bool URIPresent = false;
    std::string TargetData;
    bool TargetDataSet = false;
    TElXMLDOMNode* TargetNode = nullptr;       // not owned
    std::istream* TargetStream = nullptr;      // not owned
    std::int64_t TargetStreamOffset = 0;
    std::int64_t TargetStreamCount = 0;        // 0: up to the end

    TElXMLTransformChain& TransformChain() { return *FChain; }
    const TElXMLTransformChain& TransformChain() const { return *FChain; }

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
    std::unique_ptr<TElXMLReference> Clone() const;

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

private:
    std::unique_ptr<TElXMLTransformChain> FChain;
};

// An ordered list that owns its references.
class TElXMLReferenceList {
public:
    virtual ~TElXMLReferenceList();
    virtual void Clear() { FItems.clear(); }
    int Add(std::unique_ptr<TElXMLReference> reference);  // -1 for none
    void Delete(int index);                               // EElXMLError "Index out of bounds (%d)."
    int Count() const { return static_cast<int>(FItems.size()); }
    TElXMLReference* Item(int index) const;               // EElXMLError "Index out of bounds (%d)."

private:
    std::vector<std::unique_ptr<TElXMLReference>> FItems;
};

// One property of a properties container: Id, Target and the element it was read from.
struct TElXMLProperty {
    std::u16string Id;
    std::u16string Target;
    TElXMLDOMElement* Element = nullptr;  // not owned
};

// "<BaseName>Properties" holding "<BaseName>Property" children.
class TElXMLProperties : public TElXMLCustomElement {
public:
    TElXMLProperties(std::u16string baseName, std::u16string namespaceURI, std::u16string prefix);
    ~TElXMLProperties() override;

    std::u16string Id;
    int Add(std::unique_ptr<TElXMLProperty> property);  // -1 for none
    int Count() const { return static_cast<int>(FItems.size()); }
    TElXMLProperty* Item(int index) const;
    bool IsEmpty() const { return Id.empty() && FItems.empty(); }

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

protected:
    std::u16string FBaseName, FNamespaceURI, FPrefix;
    std::vector<std::unique_ptr<TElXMLProperty>> FItems;
};

}  // namespace esocial::engine
