// Transforms of XML signature references: the transform base, the null, base64, canonicalization
// and enveloped-signature transforms, the chain a reference owns, and the process-wide registry
// that maps algorithm identifiers to transform classes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "VersionUri.h"
#include "XmlSupport.h"

namespace esocial::engine {

class TBcXMLTransform;

// One context element per item of a node list (the element whose namespace scope the item has).
using TBcXMLNodeArray = std::vector<TBcXMLDOMElement*>;

// What a transform run produced.
enum TBcXMLTransformResult { trData = 0, trNode = 1, trNodeList = 2 };

inline constexpr const char* kMsgNoXmlDocument = "No XML document available.";
inline constexpr const char* kMsgUnsupportedTransform = "Unsupported transform.";
inline constexpr const char* kMsgBadTransformAlgorithm = "Bad transform algorithm.";
inline constexpr const char* kMsgNoPrefixList =
    "Current canonicalization method doesn't have InclusiveNamespaces PrefixList.";
inline constexpr const char* kMsgBase64TransformFailed = "Transform from Base64 failed.";
inline constexpr const char* kMsgTransformAlreadyRegistered = "Transform already registered.";
// Formatted with the transform name and the message of the error that stopped the parse.
inline constexpr const char* kMsgCannotApplyToBinary = "Cann't apply %s transform to binary data. (%s)";
inline constexpr const char* kMsgIndexOutOfBounds = "Index out of bounds (%d).";

// The class-level side of a transform: what the registry keeps.
struct TBcXMLTransformClass {
    const char* name;
    std::u16string (*defaultAlgorithm)();
    bool (*isAlgorithmSupported)(std::u16string_view identifier);
    std::unique_ptr<TBcXMLTransform> (*create)();
};

class TBcXMLTransform : public TBcXMLCustomElement {
public:
    ~TBcXMLTransform() override;

    const TBcXMLTransformClass& Class() const { return *class_; }
    const std::u16string& Algorithm() const { return algorithm_; }
    bool Groupable() const { return groupable_; }
    bool Absorbable() const { return absorbable_; }

    // Releases the results of the last run.
    virtual void ClearResults();
    virtual std::unique_ptr<TBcXMLTransform> Clone() const = 0;
    // True when this transform takes over `other` (which is then dropped from the run).
    virtual bool Absorb(const TBcXMLTransform& other);

    virtual TBcXMLTransformResult TransformData(const std::string& octets) = 0;
    virtual TBcXMLTransformResult TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) = 0;
    virtual TBcXMLTransformResult TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) = 0;

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document,
                                                   TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

    // Results of the last run (valid until the next run, ClearResults or destruction).
    const std::string& OutputData() const { return data_; }
    TBcXMLDOMNode* OutputNode() const { return node_; }
    TBcXMLDOMElement* OutputContext() const { return context_; }
    TBcXMLDOMNodeList* OutputNodeList() const { return list_.get(); }
    const TBcXMLNodeArray& OutputContexts() const { return contexts_; }

protected:
    TBcXMLTransform(const TBcXMLTransformClass& cls, bool groupable, bool absorbable);
    void SetAlgorithm(std::u16string algorithm) { algorithm_ = std::move(algorithm); }
    // Result setters used by the transforms.
    TBcXMLTransformResult SetData(std::string octets);
    TBcXMLTransformResult SetNode(std::unique_ptr<TBcXMLDOMNode> owned, TBcXMLDOMNode* node, TBcXMLDOMElement* context);
    TBcXMLTransformResult SetList(std::unique_ptr<TBcXMLDOMNodeList> list, TBcXMLNodeArray contexts);
    // Parses octets into a document kept with the results; returns its document element.
    TBcXMLDOMElement* ParseKept(const std::string& octets, const char* transformName);

private:
    const TBcXMLTransformClass* class_;
    std::u16string algorithm_;
    bool groupable_;
    bool absorbable_;
    std::unique_ptr<TBcXMLDOMDocument> document_;  // parsed from octets; outlives the nodes below
    std::string data_;
    std::unique_ptr<TBcXMLDOMNode> ownedNode_;
    TBcXMLDOMNode* node_ = nullptr;
    TBcXMLDOMElement* context_ = nullptr;
    std::unique_ptr<TBcXMLDOMNodeList> list_;
    TBcXMLNodeArray contexts_;
};

// Passes its input on unchanged; chains never run it.
class TBcXMLNullTransform : public TBcXMLTransform {
public:
    TBcXMLNullTransform();
    static const TBcXMLTransformClass& ClassInfo();
    std::unique_ptr<TBcXMLTransform> Clone() const override;
    bool Absorb(const TBcXMLTransform& other) override;
    TBcXMLTransformResult TransformData(const std::string& octets) override;
    TBcXMLTransformResult TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) override;
    TBcXMLTransformResult TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) override;
};

// Decodes base64 text (strictly: the alphabet, "=" padding and XML white space only).
class TBcXMLBase64Transform : public TBcXMLTransform {
public:
    TBcXMLBase64Transform();
    static const TBcXMLTransformClass& ClassInfo();
    std::unique_ptr<TBcXMLTransform> Clone() const override;
    TBcXMLTransformResult TransformData(const std::string& octets) override;
    TBcXMLTransformResult TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) override;
    TBcXMLTransformResult TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) override;
};

// Canonical XML 1.0 (with or without comments), Exclusive XML Canonicalization (with or without
// comments, with an InclusiveNamespaces prefix list) and the minimal canonicalization.
class TBcXMLC14NTransform : public TBcXMLTransform {
public:
    TBcXMLC14NTransform();
    static const TBcXMLTransformClass& ClassInfo();
    TBcXMLCanonicalizationMethod CanonicalizationMethod() const { return method_; }
    // xcmNone or a value outside the enumeration raises "Bad canonicalization method.".
    void SetCanonicalizationMethod(TBcXMLCanonicalizationMethod method);
    const std::u16string& InclusiveNamespacesPrefixList() const { return prefixList_; }
    void SetInclusiveNamespacesPrefixList(const std::u16string& list);

    std::unique_ptr<TBcXMLTransform> Clone() const override;
    bool Absorb(const TBcXMLTransform& other) override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document,
                                                   TBcXMLCustomFormatter* formatter) override;
    using TBcXMLTransform::WriteElement;
    TBcXMLTransformResult TransformData(const std::string& octets) override;
    TBcXMLTransformResult TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) override;
    TBcXMLTransformResult TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) override;

private:
    std::u16string Canonical(TBcXMLDOMNode* node, TBcXMLDOMElement* context) const;
    TBcXMLCanonicalizationMethod method_ = xcmCanon;
    std::u16string prefixList_;
};

// Takes the signature that holds the transform out of its input. The own signature is the
// Signature element that encloses the Transform element the transform was read from, or the
// element given with SetSignatureElement. Other Signature elements (earlier signatures of a
// re-signed document) stay. Without an own signature (a signature not yet written), nothing is
// removed.
class TBcXMLEnvelopedSignatureTransform : public TBcXMLTransform {
public:
    TBcXMLEnvelopedSignatureTransform();
    static const TBcXMLTransformClass& ClassInfo();
    void SetSignatureElement(TBcXMLDOMElement* signature) { signature_ = signature; }
    TBcXMLDOMElement* SignatureElement() const;

    std::unique_ptr<TBcXMLTransform> Clone() const override;
    bool Absorb(const TBcXMLTransform& other) override;
    TBcXMLTransformResult TransformData(const std::string& octets) override;
    TBcXMLTransformResult TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) override;
    TBcXMLTransformResult TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) override;

private:
    TBcXMLTransformResult Envelope(TBcXMLDOMNode* node, TBcXMLDOMElement* context);
    std::unique_ptr<TBcXMLDOMNode> CopyWithout(TBcXMLDOMNode* node, const TBcXMLDOMElement* signature) const;
    TBcXMLDOMElement* signature_ = nullptr;
};

// The ordered transforms of one reference (owned).
class TBcXMLTransformChain : public TBcXMLCustomElement {
public:
    explicit TBcXMLTransformChain(std::u16string namespaceURI = u"");
    ~TBcXMLTransformChain() override;

    // Appends the transform and returns its index; -1 (nothing added) for none.
    int Add(std::unique_ptr<TBcXMLTransform> transform);
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // "Index out of bounds (%d)." outside 0 to Count - 1.
    TBcXMLTransform* Items(int index) const;
    std::unique_ptr<TBcXMLTransformChain> Clone(const std::u16string& namespaceURI) const;
    const std::u16string& NamespaceURI() const { return namespaceURI_; }

    void Reset() override;
    void ReadElement(TBcXMLDOMElement* element) override;
    std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document,
                                                   TBcXMLCustomFormatter* formatter) override;
    using TBcXMLCustomElement::WriteElement;

    // Runs the chain and returns the resulting octets (nodes left at the end are canonicalized
    // with Canonical XML 1.0 without comments).
    std::string TransformData(const std::string& octets);
    std::string TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context = nullptr);
    std::string TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts = {});
    // TransformNode with the octets handed to `sink` as they are made. A chain of at most an
    // enveloped-signature transform and an inclusive canonicalization over an element is run in
    // one pass over the element in its place (no copy of the tree); other chains run as above.
    void TransformNodeTo(TBcXMLDOMNode* node, TBcXMLDOMElement* context, TBcXMLOctetSink& sink);

private:
    std::vector<std::unique_ptr<TBcXMLTransform>> Prepare() const;
    std::string Run(int kind, const std::string& octets, TBcXMLDOMNode* node, TBcXMLDOMElement* context,
                    TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts);

    std::u16string namespaceURI_;
    std::vector<std::unique_ptr<TBcXMLTransform>> items_;
};

// Registry. The four built-in classes are registered before the first look-up.
void RegisterTransform(const TBcXMLTransformClass& cls);
void UnregisterTransform(const TBcXMLTransformClass& cls);
const TBcXMLTransformClass* FindTransformClass(std::u16string_view identifier);

// Shared helpers.
// Canonical XML 1.0 octets of a node (an element with its context; its parent when none).
std::string CanonicalOctetsOfNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context = nullptr);
std::string CanonicalOctetsOfNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts = {});
// A new document parsed from octets (empty octets give the empty document).
std::unique_ptr<TBcXMLDOMDocument> DocumentFromOctets(const std::string& octets);
// An owning list over a holder element (named " ") to which the free node is appended.
std::unique_ptr<TBcXMLDOMNodeList> NodeListForNode(std::unique_ptr<TBcXMLDOMNode> node);

}  // namespace esocial::engine
