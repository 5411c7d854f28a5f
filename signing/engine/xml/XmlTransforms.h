// Transforms of XML signature references: the transform base, the null, base64, canonicalization
// and enveloped-signature transforms, the chain a reference owns, and the process-wide registry
// that maps algorithm identifiers to transform classes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "VersionUri.h"
#include "XmlSupport.h"

namespace esocial::engine {

class TElXMLTransform;

// One context element per item of a node list (the element whose namespace scope the item has).
using TElXMLNodeArray = std::vector<TElXMLDOMElement*>;

// What a transform run produced.
enum TElXMLTransformResult { trData = 0, trNode = 1, trNodeList = 2 };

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
struct TElXMLTransformClass {
    const char* name;
    std::u16string (*defaultAlgorithm)();
    bool (*isAlgorithmSupported)(std::u16string_view identifier);
    std::unique_ptr<TElXMLTransform> (*create)();
};

class TElXMLTransform : public TElXMLCustomElement {
public:
    ~TElXMLTransform() override;

    const TElXMLTransformClass& Class() const { return *class_; }
    const std::u16string& Algorithm() const { return algorithm_; }
    bool Groupable() const { return groupable_; }
    bool Absorbable() const { return absorbable_; }

    // Releases the results of the last run.
    virtual void ClearResults();
    virtual std::unique_ptr<TElXMLTransform> Clone() const = 0;
    // True when this transform takes over `other` (which is then dropped from the run).
    virtual bool Absorb(const TElXMLTransform& other);

    virtual TElXMLTransformResult TransformData(const std::string& octets) = 0;
    virtual TElXMLTransformResult TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) = 0;
    virtual TElXMLTransformResult TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) = 0;

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document,
                                                   TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

    // Results of the last run (valid until the next run, ClearResults or destruction).
    const std::string& OutputData() const { return data_; }
    TElXMLDOMNode* OutputNode() const { return node_; }
    TElXMLDOMElement* OutputContext() const { return context_; }
    TElXMLDOMNodeList* OutputNodeList() const { return list_.get(); }
    const TElXMLNodeArray& OutputContexts() const { return contexts_; }

protected:
    TElXMLTransform(const TElXMLTransformClass& cls, bool groupable, bool absorbable);
    void SetAlgorithm(std::u16string algorithm) { algorithm_ = std::move(algorithm); }
    // Result setters used by the transforms.
    TElXMLTransformResult SetData(std::string octets);
    TElXMLTransformResult SetNode(std::unique_ptr<TElXMLDOMNode> owned, TElXMLDOMNode* node, TElXMLDOMElement* context);
    TElXMLTransformResult SetList(std::unique_ptr<TElXMLDOMNodeList> list, TElXMLNodeArray contexts);
    // Parses octets into a document kept with the results; returns its document element.
    TElXMLDOMElement* ParseKept(const std::string& octets, const char* transformName);

private:
    const TElXMLTransformClass* class_;
    std::u16string algorithm_;
    bool groupable_;
    bool absorbable_;
    std::unique_ptr<TElXMLDOMDocument> document_;  // parsed from octets; outlives the nodes below
    std::string data_;
    std::unique_ptr<TElXMLDOMNode> ownedNode_;
    TElXMLDOMNode* node_ = nullptr;
    TElXMLDOMElement* context_ = nullptr;
    std::unique_ptr<TElXMLDOMNodeList> list_;
    TElXMLNodeArray contexts_;
};

// Passes its input on unchanged; chains never run it.
class TElXMLNullTransform : public TElXMLTransform {
public:
    TElXMLNullTransform();
    static const TElXMLTransformClass& ClassInfo();
    std::unique_ptr<TElXMLTransform> Clone() const override;
    bool Absorb(const TElXMLTransform& other) override;
    TElXMLTransformResult TransformData(const std::string& octets) override;
    TElXMLTransformResult TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) override;
    TElXMLTransformResult TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) override;
};

// Decodes base64 text (strictly: the alphabet, "=" padding and XML white space only).
class TElXMLBase64Transform : public TElXMLTransform {
public:
    TElXMLBase64Transform();
    static const TElXMLTransformClass& ClassInfo();
    std::unique_ptr<TElXMLTransform> Clone() const override;
    TElXMLTransformResult TransformData(const std::string& octets) override;
    TElXMLTransformResult TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) override;
    TElXMLTransformResult TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) override;
};

// Canonical XML 1.0 (with or without comments), Exclusive XML Canonicalization (with or without
// comments, with an InclusiveNamespaces prefix list) and the minimal canonicalization.
class TElXMLC14NTransform : public TElXMLTransform {
public:
    TElXMLC14NTransform();
    static const TElXMLTransformClass& ClassInfo();
    TElXMLCanonicalizationMethod CanonicalizationMethod() const { return method_; }
    // xcmNone or a value outside the enumeration raises "Bad canonicalization method.".
    void SetCanonicalizationMethod(TElXMLCanonicalizationMethod method);
    const std::u16string& InclusiveNamespacesPrefixList() const { return prefixList_; }
    void SetInclusiveNamespacesPrefixList(const std::u16string& list);

    std::unique_ptr<TElXMLTransform> Clone() const override;
    bool Absorb(const TElXMLTransform& other) override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document,
                                                   TElXMLCustomFormatter* formatter) override;
    using TElXMLTransform::WriteElement;
    TElXMLTransformResult TransformData(const std::string& octets) override;
    TElXMLTransformResult TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) override;
    TElXMLTransformResult TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) override;

private:
    std::u16string Canonical(TElXMLDOMNode* node, TElXMLDOMElement* context) const;
    TElXMLCanonicalizationMethod method_ = xcmCanon;
    std::u16string prefixList_;
};

// Takes the signature that holds the transform out of its input. The own signature is the
// Signature element that encloses the Transform element the transform was read from, or the
// element given with SetSignatureElement. Other Signature elements (earlier signatures of a
// re-signed document) stay. Without an own signature (a signature not yet written), nothing is
// removed.
class TElXMLEnvelopedSignatureTransform : public TElXMLTransform {
public:
    TElXMLEnvelopedSignatureTransform();
    static const TElXMLTransformClass& ClassInfo();
    void SetSignatureElement(TElXMLDOMElement* signature) { signature_ = signature; }
    TElXMLDOMElement* SignatureElement() const;

    std::unique_ptr<TElXMLTransform> Clone() const override;
    bool Absorb(const TElXMLTransform& other) override;
    TElXMLTransformResult TransformData(const std::string& octets) override;
    TElXMLTransformResult TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) override;
    TElXMLTransformResult TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) override;

private:
    TElXMLTransformResult Envelope(TElXMLDOMNode* node, TElXMLDOMElement* context);
    std::unique_ptr<TElXMLDOMNode> CopyWithout(TElXMLDOMNode* node, const TElXMLDOMElement* signature) const;
    TElXMLDOMElement* signature_ = nullptr;
};

// The ordered transforms of one reference (owned).
class TElXMLTransformChain : public TElXMLCustomElement {
public:
    explicit TElXMLTransformChain(std::u16string namespaceURI = u"");
    ~TElXMLTransformChain() override;

    // Appends the transform and returns its index; -1 (nothing added) for none.
    int Add(std::unique_ptr<TElXMLTransform> transform);
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // "Index out of bounds (%d)." outside 0 to Count - 1.
    TElXMLTransform* Items(int index) const;
    std::unique_ptr<TElXMLTransformChain> Clone(const std::u16string& namespaceURI) const;
    const std::u16string& NamespaceURI() const { return namespaceURI_; }

    void Reset() override;
    void ReadElement(TElXMLDOMElement* element) override;
    std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document,
                                                   TElXMLCustomFormatter* formatter) override;
    using TElXMLCustomElement::WriteElement;

    // Runs the chain and returns the resulting octets (nodes left at the end are canonicalized
    // with Canonical XML 1.0 without comments).
    std::string TransformData(const std::string& octets);
    std::string TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context = nullptr);
    std::string TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts = {});
    // TransformNode with the octets handed to `sink` as they are made. A chain of at most an
    // enveloped-signature transform and an inclusive canonicalization over an element is run in
    // one pass over the element in its place (no copy of the tree); other chains run as above.
    void TransformNodeTo(TElXMLDOMNode* node, TElXMLDOMElement* context, TElXMLOctetSink& sink);

private:
    std::vector<std::unique_ptr<TElXMLTransform>> Prepare() const;
    std::string Run(int kind, const std::string& octets, TElXMLDOMNode* node, TElXMLDOMElement* context,
                    TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts);

    std::u16string namespaceURI_;
    std::vector<std::unique_ptr<TElXMLTransform>> items_;
};

// Registry. The four built-in classes are registered before the first look-up.
void RegisterTransform(const TElXMLTransformClass& cls);
void UnregisterTransform(const TElXMLTransformClass& cls);
const TElXMLTransformClass* FindTransformClass(std::u16string_view identifier);

// Shared helpers.
// Canonical XML 1.0 octets of a node (an element with its context; its parent when none).
std::string CanonicalOctetsOfNode(TElXMLDOMNode* node, TElXMLDOMElement* context = nullptr);
std::string CanonicalOctetsOfNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts = {});
// A new document parsed from octets (empty octets give the empty document).
std::unique_ptr<TElXMLDOMDocument> DocumentFromOctets(const std::string& octets);
// An owning list over a holder element (named " ") to which the free node is appended.
std::unique_ptr<TElXMLDOMNodeList> NodeListForNode(std::unique_ptr<TElXMLDOMNode> node);

}  // namespace esocial::engine
