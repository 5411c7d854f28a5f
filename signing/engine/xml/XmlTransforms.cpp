#include "XmlTransforms.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

#include "XmlBase64.h"
#include "XmlElementText.h"
#include "XmlErrors.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

namespace esocial::engine {
namespace {

const std::u16string kDsNamespace = kXmlSignatureNamespace;
const std::u16string kExclusiveNamespace = u"http://www.w3.org/2001/10/xml-exc-c14n#";

std::string Format(const char* pattern, const std::string& a, const std::string& b) {
    std::string out = pattern;
    std::size_t p = out.find("%s");
    if (p != std::string::npos) {
        out.replace(p, 2, a);
        p = out.find("%s", p + a.size());
        if (p != std::string::npos) out.replace(p, 2, b);
    }
    return out;
}

std::string IndexMessage(int index) {
    std::string out = kMsgIndexOutOfBounds;
    out.replace(out.find("%d"), 2, std::to_string(index));
    return out;
}

TElXMLDOMElement* AsElement(TElXMLDOMNode* n) {
    return n != nullptr && n->NodeType() == ntElement ? static_cast<TElXMLDOMElement*>(n) : nullptr;
}

bool IsSignatureElement(const TElXMLDOMNode* n) {
    return n != nullptr && n->NodeType() == ntElement && n->LocalName() == u"Signature" &&
           n->NamespaceURI() == kDsNamespace;
}

// ---- registry ------------------------------------------------------------------------------

struct Registry {
    std::shared_mutex lock;
    std::vector<const TElXMLTransformClass*> classes;
};

Registry& TheRegistry() {
    static Registry* registry = [] {
        auto* r = new Registry;
        r->classes = {&TElXMLNullTransform::ClassInfo(), &TElXMLBase64Transform::ClassInfo(),
                      &TElXMLC14NTransform::ClassInfo(), &TElXMLEnvelopedSignatureTransform::ClassInfo()};
        return r;
    }();
    return *registry;
}

}  // namespace

void RegisterTransform(const TElXMLTransformClass& cls) {
    Registry& r = TheRegistry();
    std::unique_lock guard(r.lock);
    std::u16string id = cls.defaultAlgorithm();
    for (const TElXMLTransformClass* c : r.classes)
        if (c->isAlgorithmSupported(id)) throw EElXMLTransformError(kMsgTransformAlreadyRegistered);
    r.classes.push_back(&cls);
}

void UnregisterTransform(const TElXMLTransformClass& cls) {
    Registry& r = TheRegistry();
    std::unique_lock guard(r.lock);
    std::u16string id = cls.defaultAlgorithm();
    auto it = std::find_if(r.classes.begin(), r.classes.end(),
                           [&](const TElXMLTransformClass* c) { return c->defaultAlgorithm() == id; });
    if (it != r.classes.end()) r.classes.erase(it);
}

const TElXMLTransformClass* FindTransformClass(std::u16string_view identifier) {
    Registry& r = TheRegistry();
    std::shared_lock guard(r.lock);
    for (const TElXMLTransformClass* c : r.classes)
        if (c->isAlgorithmSupported(identifier)) return c;
    return nullptr;
}

// ---- shared operations --------------------------------------------------------------------

std::string CanonicalOctetsOfNode(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    if (node == nullptr) return {};
    if (TElXMLDOMElement* e = AsElement(node)) return CanonicalUtf8(e, xcmCanon, context);
    return ToUtf8(GetXML(node, xcmCanon));
}

std::string CanonicalOctetsOfNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) {
    if (list == nullptr) return {};
    std::u16string text;
    for (int i = 0; i < list->Count(); ++i) {
        TElXMLDOMNode* item = list->Item(i);
        if (TElXMLDOMElement* e = AsElement(item))
            text += GetXML(e, xcmCanon, static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : nullptr);
        else
            text += GetXML(item, xcmCanon);
    }
    return ToUtf8(text);
}

std::unique_ptr<TElXMLDOMDocument> DocumentFromOctets(const std::string& octets) {
    auto doc = std::make_unique<TElXMLDOMDocument>();
    if (!octets.empty()) doc->LoadFromBytes(octets, u"", false);
    return doc;
}

std::unique_ptr<TElXMLDOMNodeList> NodeListForNode(std::unique_ptr<TElXMLDOMNode> node) {
    if (!node) return nullptr;
    TElXMLDOMDocument* doc = node->OwnerDocument();
    std::unique_ptr<TElXMLDOMElement> holder = doc->CreateElement(u" ");
    holder->AppendChild(std::move(node));
    return std::make_unique<TElXMLDOMNodeList>(holder.release(), true);
}

// ---- base ---------------------------------------------------------------------------------

TElXMLTransform::TElXMLTransform(const TElXMLTransformClass& cls, bool groupable, bool absorbable)
    : class_(&cls), algorithm_(cls.defaultAlgorithm()), groupable_(groupable), absorbable_(absorbable) {}

TElXMLTransform::~TElXMLTransform() { ClearResults(); }

void TElXMLTransform::ClearResults() {
    // Nodes first: they may belong to the parsed document.
    list_.reset();
    contexts_.clear();
    ownedNode_.reset();
    node_ = nullptr;
    context_ = nullptr;
    data_.clear();
    document_.reset();
}

bool TElXMLTransform::Absorb(const TElXMLTransform&) { return false; }

void TElXMLTransform::Reset() {
    TElXMLCustomElement::Reset();
    algorithm_.clear();
}

void TElXMLTransform::ReadElement(TElXMLDOMElement* element) {
    Reset();
    if (element == nullptr) throw EElXMLTransformError(kMsgNoXmlElement);
    TElXMLCustomElement::ReadElement(element);
    algorithm_ = element->GetAttribute(u"Algorithm");
    if (!class_->isAlgorithmSupported(algorithm_)) throw EElXMLTransformError(kMsgBadTransformAlgorithm);
}

std::unique_ptr<TElXMLDOMElement> TElXMLTransform::WriteElement(TElXMLDOMDocument* document, TElXMLCustomFormatter*) {
    if (document == nullptr) throw EElXMLTransformError(kMsgNoXmlDocument);
    std::unique_ptr<TElXMLDOMElement> e = document->CreateElementNS(kDsNamespace, u"Transform");
    e->SetAttribute(u"Algorithm", algorithm_);
    SetXMLElement(e.get());
    return e;
}

TElXMLTransformResult TElXMLTransform::SetData(std::string octets) {
    data_ = std::move(octets);
    return trData;
}

TElXMLTransformResult TElXMLTransform::SetNode(std::unique_ptr<TElXMLDOMNode> owned, TElXMLDOMNode* node,
                                               TElXMLDOMElement* context) {
    ownedNode_ = std::move(owned);
    node_ = ownedNode_ ? ownedNode_.get() : node;
    context_ = context;
    return trNode;
}

TElXMLTransformResult TElXMLTransform::SetList(std::unique_ptr<TElXMLDOMNodeList> list, TElXMLNodeArray contexts) {
    list_ = std::move(list);
    contexts_ = std::move(contexts);
    return trNodeList;
}

TElXMLDOMElement* TElXMLTransform::ParseKept(const std::string& octets, const char* transformName) {
    try {
        document_ = DocumentFromOctets(octets);
    } catch (const EElException& e) {
        throw EElXMLTransformError(Format(kMsgCannotApplyToBinary, transformName, e.Message()));
    }
    return document_->DocumentElement();
}

// ---- null ---------------------------------------------------------------------------------

namespace {
std::u16string NullAlgorithm() { return kDsNamespace + u"null"; }
bool NullSupports(std::u16string_view id) { return id == NullAlgorithm(); }
}  // namespace

const TElXMLTransformClass& TElXMLNullTransform::ClassInfo() {
    static const TElXMLTransformClass cls{"TElXMLNullTransform", NullAlgorithm, NullSupports,
                                          [] { return std::unique_ptr<TElXMLTransform>(new TElXMLNullTransform); }};
    return cls;
}

TElXMLNullTransform::TElXMLNullTransform() : TElXMLTransform(ClassInfo(), true, true) {}

std::unique_ptr<TElXMLTransform> TElXMLNullTransform::Clone() const { return std::make_unique<TElXMLNullTransform>(); }

bool TElXMLNullTransform::Absorb(const TElXMLTransform& other) { return &other.Class() == &ClassInfo(); }

TElXMLTransformResult TElXMLNullTransform::TransformData(const std::string& octets) {
    ClearResults();
    return SetData(octets);
}

TElXMLTransformResult TElXMLNullTransform::TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    ClearResults();
    if (node == nullptr) return SetNode(nullptr, nullptr, context);
    return SetNode(node->CloneNode(true), nullptr, context != nullptr ? context : AsElement(node->ParentNode()));
}

TElXMLTransformResult TElXMLNullTransform::TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) {
    ClearResults();
    TElXMLDOMNode* first = list != nullptr ? list->Item(0) : nullptr;
    if (first == nullptr || first->ParentNode() == nullptr) return SetList(nullptr, contexts);
    return SetList(std::make_unique<TElXMLDOMNodeList>(first->ParentNode(), false), contexts);
}

// ---- base64 -------------------------------------------------------------------------------

namespace {
std::u16string Base64Algorithm() { return kDsNamespace + u"base64"; }
bool Base64Supports(std::u16string_view id) { return id == Base64Algorithm(); }

std::string DecodeForTransform(std::u16string_view text) {
    std::string out;
    if (!TryDecodeBase64(text, out)) throw EElXMLTransformError(kMsgBase64TransformFailed);
    return out;
}
}  // namespace

const TElXMLTransformClass& TElXMLBase64Transform::ClassInfo() {
    static const TElXMLTransformClass cls{"TElXMLBase64Transform", Base64Algorithm, Base64Supports,
                                          [] { return std::unique_ptr<TElXMLTransform>(new TElXMLBase64Transform); }};
    return cls;
}

TElXMLBase64Transform::TElXMLBase64Transform() : TElXMLTransform(ClassInfo(), false, false) {}

std::unique_ptr<TElXMLTransform> TElXMLBase64Transform::Clone() const { return std::make_unique<TElXMLBase64Transform>(); }

TElXMLTransformResult TElXMLBase64Transform::TransformData(const std::string& octets) {
    ClearResults();
    std::u16string text(octets.begin(), octets.end());
    for (std::size_t i = 0; i < octets.size(); ++i) text[i] = static_cast<unsigned char>(octets[i]);
    return SetData(DecodeForTransform(text));
}

TElXMLTransformResult TElXMLBase64Transform::TransformNode(TElXMLDOMNode* node, TElXMLDOMElement*) {
    ClearResults();
    TElXMLDOMElement* e = AsElement(node);
    return SetData(DecodeForTransform(e != nullptr ? GetElementText(e) : std::u16string()));
}

TElXMLTransformResult TElXMLBase64Transform::TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray&) {
    ClearResults();
    std::u16string text;
    for (int i = 0; list != nullptr && i < list->Count(); ++i)
        if (TElXMLDOMElement* e = AsElement(list->Item(i))) text += GetElementText(e);
    return SetData(DecodeForTransform(text));
}

// ---- canonicalization ---------------------------------------------------------------------

namespace {
std::u16string C14NAlgorithm() { return CanonicalizationURI(xcmCanon); }

// The method an identifier names, or xcmNone for an identifier of no canonicalization.
TElXMLCanonicalizationMethod MethodOf(std::u16string_view id) {
    if (CanonicalXmlURI().Matches(id)) return xcmCanon;
    if (CanonicalXmlWithCommentsURI().Matches(id)) return xcmCanonComment;
    if (id == WidenAscii(kMinimalCanonicalizationURI)) return xcmMinCanon;
    if (ExclusiveCanonicalXmlURI().Matches(id)) return xcmExclCanon;
    if (ExclusiveCanonicalXmlWithCommentsURI().Matches(id)) return xcmExclCanonComment;
    return xcmNone;
}

bool C14NSupports(std::u16string_view id) { return MethodOf(id) != xcmNone; }

bool IsExclusive(TElXMLCanonicalizationMethod m) { return m == xcmExclCanon || m == xcmExclCanonComment; }
}  // namespace

const TElXMLTransformClass& TElXMLC14NTransform::ClassInfo() {
    static const TElXMLTransformClass cls{"TElXMLC14NTransform", C14NAlgorithm, C14NSupports,
                                          [] { return std::unique_ptr<TElXMLTransform>(new TElXMLC14NTransform); }};
    return cls;
}

TElXMLC14NTransform::TElXMLC14NTransform() : TElXMLTransform(ClassInfo(), true, true) {}

void TElXMLC14NTransform::SetCanonicalizationMethod(TElXMLCanonicalizationMethod method) {
    if (method <= xcmNone || method > xcmMinCanon) throw EElXMLTransformError(kMsgBadCanonicalizationMethod);
    method_ = method;
    SetAlgorithm(CanonicalizationURI(method));
    if (!IsExclusive(method)) prefixList_.clear();
}

void TElXMLC14NTransform::SetInclusiveNamespacesPrefixList(const std::u16string& list) {
    if (!IsExclusive(method_)) throw EElXMLTransformError(kMsgNoPrefixList);
    prefixList_ = list;
}

std::unique_ptr<TElXMLTransform> TElXMLC14NTransform::Clone() const {
    auto copy = std::make_unique<TElXMLC14NTransform>();
    copy->method_ = method_;
    copy->prefixList_ = prefixList_;
    copy->SetAlgorithm(Algorithm());
    return copy;
}

bool TElXMLC14NTransform::Absorb(const TElXMLTransform& other) {
    if (&other.Class() != &ClassInfo()) return false;
    const auto& o = static_cast<const TElXMLC14NTransform&>(other);
    if (o.method_ == xcmCanon) {
        method_ = xcmCanon;
        prefixList_.clear();
        return true;
    }
    switch (method_) {
        case xcmNone:
            method_ = o.method_;
            prefixList_ = o.prefixList_;
            return true;
        case xcmCanon:
            if (o.method_ != xcmCanonComment) return false;
            method_ = xcmCanonComment;
            return true;
        case xcmCanonComment:
            if (o.method_ != xcmCanonComment) return false;
            prefixList_.clear();
            return true;
        case xcmExclCanon:
        case xcmExclCanonComment:
            if (o.method_ != method_) return false;
            if (!o.prefixList_.empty()) prefixList_ = prefixList_.empty() ? o.prefixList_ : prefixList_ + u" " + o.prefixList_;
            return true;
        case xcmMinCanon:
            if (o.method_ != xcmNone) {
                method_ = o.method_;
                prefixList_ = o.prefixList_;
            }
            return true;
    }
    return false;
}

void TElXMLC14NTransform::ReadElement(TElXMLDOMElement* element) {
    method_ = xcmCanon;
    prefixList_.clear();
    TElXMLCustomElement::Reset();
    if (element == nullptr) throw EElXMLTransformError(kMsgNoXmlElement);
    TElXMLCustomElement::ReadElement(element);
    std::u16string id = element->GetAttribute(u"Algorithm");
    TElXMLCanonicalizationMethod method = MethodOf(id);
    if (method == xcmNone) throw EElXMLTransformError(kMsgBadTransformAlgorithm);
    SetCanonicalizationMethod(method);
    if (!IsExclusive(method)) return;
    for (TElXMLDOMNode* c = element->FirstChild(); c; c = c->NextSibling()) {
        if (c->NodeType() == ntText || c->NodeType() == ntComment) continue;
        if (c->NodeType() == ntElement && c->LocalName() == u"InclusiveNamespaces") {
            prefixList_ = static_cast<TElXMLDOMElement*>(c)->GetAttribute(u"PrefixList");
            continue;
        }
        throw EElXMLTransformError(kMsgInvalidXmlElement);
    }
}

std::unique_ptr<TElXMLDOMElement> TElXMLC14NTransform::WriteElement(TElXMLDOMDocument* document,
                                                                      TElXMLCustomFormatter* formatter) {
    std::unique_ptr<TElXMLDOMElement> e = TElXMLTransform::WriteElement(document, formatter);
    if (IsExclusive(method_) && !prefixList_.empty()) {
        std::unique_ptr<TElXMLDOMElement> inc = document->CreateElementNS(kExclusiveNamespace, u"InclusiveNamespaces");
        inc->SetAttributeNS(u"", u"xmlns:ec", kExclusiveNamespace);
        inc->SetAttribute(u"PrefixList", prefixList_);
        if (formatter != nullptr) formatter->AppendElement(e.get(), std::move(inc));
        else e->AppendChild(std::move(inc));
    }
    return e;
}

std::u16string TElXMLC14NTransform::Canonical(TElXMLDOMNode* node, TElXMLDOMElement* context) const {
    TElXMLDOMElement* e = AsElement(node);
    if (e != nullptr && IsExclusive(method_)) return GetXMLExclusive(e, method_, prefixList_);
    if (e != nullptr) return GetXML(e, method_, context);
    return GetXML(node, method_);
}

TElXMLTransformResult TElXMLC14NTransform::TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    ClearResults();
    if (node == nullptr) return SetData({});
    TElXMLDOMElement* e = AsElement(node);
    if (e != nullptr && !IsExclusive(method_)) return SetData(CanonicalUtf8(e, method_, context));
    return SetData(ToUtf8(Canonical(node, context)));
}

TElXMLTransformResult TElXMLC14NTransform::TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) {
    ClearResults();
    std::u16string text;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        TElXMLDOMNode* item = list->Item(i);
        TElXMLDOMElement* context = static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : nullptr;
        text += Canonical(item, context);
    }
    return SetData(ToUtf8(text));
}

TElXMLTransformResult TElXMLC14NTransform::TransformData(const std::string& octets) {
    ClearResults();
    std::unique_ptr<TElXMLDOMDocument> doc;
    try {
        doc = DocumentFromOctets(octets);
    } catch (const EElException& e) {
        throw EElXMLTransformError(Format(kMsgCannotApplyToBinary, "C14N", e.Message()));
    }
    std::string out = ToUtf8(Canonical(doc->DocumentElement(), nullptr));
    if (doc->DocumentElement() == nullptr) out.clear();
    return SetData(std::move(out));
}

// ---- enveloped signature ------------------------------------------------------------------

namespace {
std::u16string EnvelopedAlgorithm() { return kDsNamespace + u"enveloped-signature"; }
bool EnvelopedSupports(std::u16string_view id) { return id == EnvelopedAlgorithm(); }
}  // namespace

const TElXMLTransformClass& TElXMLEnvelopedSignatureTransform::ClassInfo() {
    static const TElXMLTransformClass cls{
        "TElXMLEnvelopedSignatureTransform", EnvelopedAlgorithm, EnvelopedSupports,
        [] { return std::unique_ptr<TElXMLTransform>(new TElXMLEnvelopedSignatureTransform); }};
    return cls;
}

TElXMLEnvelopedSignatureTransform::TElXMLEnvelopedSignatureTransform() : TElXMLTransform(ClassInfo(), true, true) {}

TElXMLDOMElement* TElXMLEnvelopedSignatureTransform::SignatureElement() const {
    if (signature_ != nullptr) return signature_;
    for (TElXMLDOMNode* n = XMLElement(); n != nullptr; n = n->ParentNode())
        if (IsSignatureElement(n)) return static_cast<TElXMLDOMElement*>(n);
    return nullptr;
}

std::unique_ptr<TElXMLTransform> TElXMLEnvelopedSignatureTransform::Clone() const {
    auto copy = std::make_unique<TElXMLEnvelopedSignatureTransform>();
    copy->SetAlgorithm(Algorithm());
    copy->SetXMLElement(XMLElement());
    copy->signature_ = signature_;
    return copy;
}

bool TElXMLEnvelopedSignatureTransform::Absorb(const TElXMLTransform& other) { return &other.Class() == &ClassInfo(); }

std::unique_ptr<TElXMLDOMNode> TElXMLEnvelopedSignatureTransform::CopyWithout(TElXMLDOMNode* node,
                                                                              const TElXMLDOMElement* signature) const {
    if (signature == nullptr || !node->IsAncestorOf(signature)) return node->CloneNode(true);
    std::unique_ptr<TElXMLDOMNode> copy = node->CloneNode(false);
    auto* copyElement = static_cast<TElXMLDOMElement*>(copy.get());
    // The copy's children keep the prefixes and URIs they have in place.
    copyElement->SetReconciliationSuppressed(true);
    for (TElXMLDOMNode* c = node->FirstChild(); c; c = c->NextSibling()) {
        if (c == signature) continue;
        std::unique_ptr<TElXMLDOMNode> child = CopyWithout(c, signature);
        if (child) copy->AppendChild(std::move(child));
    }
    copyElement->SetReconciliationSuppressed(false);
    return copy;
}

TElXMLTransformResult TElXMLEnvelopedSignatureTransform::TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    ClearResults();
    return Envelope(node, context);
}

TElXMLTransformResult TElXMLEnvelopedSignatureTransform::Envelope(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    if (node == nullptr) return SetNode(nullptr, nullptr, context);
    TElXMLDOMElement* signature = SignatureElement();
    TElXMLDOMElement* outContext = context != nullptr ? context : AsElement(node->ParentNode());
    if (node == signature) return SetNode(nullptr, nullptr, outContext);
    // The declarations the canonical writer would add in place are made before copying, so that
    // the detached copy keeps the namespaces it has in its document.
    if (TElXMLDOMElement* e = AsElement(node)) CompleteSubtreeNamespaces(e);
    return SetNode(CopyWithout(node, signature), nullptr, outContext);
}

TElXMLTransformResult TElXMLEnvelopedSignatureTransform::TransformNodeList(TElXMLDOMNodeList* list,
                                                                           const TElXMLNodeArray& contexts) {
    ClearResults();
    if (list == nullptr || list->Count() == 0) return SetList(nullptr, {});
    TElXMLDOMElement* signature = SignatureElement();
    TElXMLDOMDocument* doc = list->Item(0)->OwnerDocument();
    std::unique_ptr<TElXMLDOMElement> holder = doc->CreateElement(u" ");
    holder->SetReconciliationSuppressed(true);
    TElXMLDOMElement* holderRaw = holder.get();
    auto outList = std::make_unique<TElXMLDOMNodeList>(holder.release(), true);
    TElXMLNodeArray outContexts;
    for (int i = 0; i < list->Count(); ++i) {
        TElXMLDOMNode* item = list->Item(i);
        if (item == signature) continue;
        if (TElXMLDOMElement* e = AsElement(item)) CompleteSubtreeNamespaces(e);
        holderRaw->AppendChild(CopyWithout(item, signature));
        outContexts.push_back(static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : AsElement(item->ParentNode()));
    }
    return SetList(std::move(outList), std::move(outContexts));
}

TElXMLTransformResult TElXMLEnvelopedSignatureTransform::TransformData(const std::string& octets) {
    ClearResults();
    // The parsed document is kept with the results: the output node is a copy made in it.
    return Envelope(ParseKept(octets, "Enveloped Signature"), nullptr);
}

// ---- chain --------------------------------------------------------------------------------

TElXMLTransformChain::TElXMLTransformChain(std::u16string namespaceURI) : namespaceURI_(std::move(namespaceURI)) {}

TElXMLTransformChain::~TElXMLTransformChain() = default;

int TElXMLTransformChain::Add(std::unique_ptr<TElXMLTransform> transform) {
    if (!transform) return -1;
    items_.push_back(std::move(transform));
    return Count() - 1;
}

TElXMLTransform* TElXMLTransformChain::Items(int index) const {
    if (index < 0 || index >= Count()) throw EElXMLTransformError(IndexMessage(index));
    return items_[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<TElXMLTransformChain> TElXMLTransformChain::Clone(const std::u16string& namespaceURI) const {
    auto copy = std::make_unique<TElXMLTransformChain>(namespaceURI);
    for (const auto& t : items_) copy->Add(t->Clone());
    return copy;
}

void TElXMLTransformChain::Reset() {
    TElXMLCustomElement::Reset();
    items_.clear();
}

void TElXMLTransformChain::ReadElement(TElXMLDOMElement* element) {
    if (element == nullptr) throw EElXMLTransformError(kMsgNoXmlElement);
    if (element->LocalName() != u"Transforms") throw EElXMLTransformError(kMsgInvalidXmlElement);
    TElXMLCustomElement::ReadElement(element);
    for (TElXMLDOMNode* c = element->FirstChild(); c; c = c->NextSibling()) {
        if (c->NodeType() == ntText || c->NodeType() == ntComment) continue;
        if (c->NodeType() != ntElement || c->LocalName() != u"Transform")
            throw EElXMLTransformError(kMsgInvalidXmlElement);
        auto* te = static_cast<TElXMLDOMElement*>(c);
        const TElXMLTransformClass* cls = FindTransformClass(te->GetAttribute(u"Algorithm"));
        if (cls == nullptr) throw EElXMLTransformError(kMsgUnsupportedTransform);
        std::unique_ptr<TElXMLTransform> t = cls->create();
        TElXMLTransform* raw = t.get();
        Add(std::move(t));
        raw->ReadElement(te);
    }
}

std::unique_ptr<TElXMLDOMElement> TElXMLTransformChain::WriteElement(TElXMLDOMDocument* document,
                                                                       TElXMLCustomFormatter* formatter) {
    if (document == nullptr) throw EElXMLTransformError(kMsgNoXmlDocument);
    std::unique_ptr<TElXMLDOMElement> e =
        document->CreateElementNS(namespaceURI_.empty() ? kDsNamespace : namespaceURI_, u"Transforms");
    SetXMLElement(e.get());
    for (const auto& t : items_) {
        if (formatter != nullptr) formatter->AppendStructure(e.get(), t.get(), document);
        else e->AppendChild(t->WriteElement(document, nullptr));
    }
    return e;
}

std::vector<std::unique_ptr<TElXMLTransform>> TElXMLTransformChain::Prepare() const {
    std::vector<std::unique_ptr<TElXMLTransform>> prepared;
    auto other = [&](const TElXMLTransform& t) {
        if (t.Absorbable() && !prepared.empty() && prepared.back()->Absorb(t)) return;
        prepared.push_back(t.Clone());
    };
    std::size_t i = 0;
    while (i < items_.size()) {
        std::size_t end = i;
        while (end + 1 < items_.size() && items_[end]->Groupable()) ++end;
        bool closing = !items_[end]->Groupable();
        auto accumulator = std::make_unique<TElXMLC14NTransform>();
        bool used = false;
        for (std::size_t k = i; k < (closing ? end : end + 1); ++k) {
            const TElXMLTransform& t = *items_[k];
            if (&t.Class() == &TElXMLC14NTransform::ClassInfo()) {
                if (accumulator->Absorb(t)) used = true;
                else prepared.push_back(t.Clone());
            } else if (&t.Class() == &TElXMLNullTransform::ClassInfo()) {
                // never runs
            } else {
                other(t);
            }
        }
        if (used) prepared.push_back(std::move(accumulator));
        if (closing) other(*items_[end]);
        i = end + 1;
    }
    return prepared;
}

std::string TElXMLTransformChain::Run(int kind, const std::string& octets, TElXMLDOMNode* node,
                                      TElXMLDOMElement* context, TElXMLDOMNodeList* list,
                                      const TElXMLNodeArray& contexts) {
    std::vector<std::unique_ptr<TElXMLTransform>> prepared = Prepare();
    std::string data = kind == trData ? octets : std::string();
    TElXMLNodeArray arrays = contexts;
    for (auto& t : prepared) {
        if (kind == trNodeList) kind = t->TransformNodeList(list, arrays);
        else if (kind == trNode) kind = t->TransformNode(node, context);
        else kind = t->TransformData(data);
        data = t->OutputData();
        node = t->OutputNode();
        context = t->OutputContext();
        list = t->OutputNodeList();
        arrays = t->OutputContexts();
    }
    if (kind == trNodeList) return CanonicalOctetsOfNodeList(list, arrays);
    if (kind == trNode) return CanonicalOctetsOfNode(node, context);
    return data;
}

void TElXMLTransformChain::TransformNodeTo(TElXMLDOMNode* node, TElXMLDOMElement* context, TElXMLOctetSink& sink) {
    TElXMLDOMElement* e = AsElement(node);
    if (e != nullptr && (context == nullptr || context == e->ParentNode())) {
        std::vector<std::unique_ptr<TElXMLTransform>> prepared = Prepare();
        // The transforms that run here, in this order: an enveloped signature, then a
        // canonicalization (which the end of the chain supplies when it is missing).
        std::size_t i = 0;
        TElXMLDOMElement* skip = nullptr;
        bool fits = true;
        if (i < prepared.size() && &prepared[i]->Class() == &TElXMLEnvelopedSignatureTransform::ClassInfo()) {
            skip = static_cast<TElXMLEnvelopedSignatureTransform&>(*prepared[i]).SignatureElement();
            ++i;
        }
        TElXMLCanonicalizationMethod method = xcmCanon;
        if (i < prepared.size() && &prepared[i]->Class() == &TElXMLC14NTransform::ClassInfo()) {
            method = static_cast<TElXMLC14NTransform&>(*prepared[i]).CanonicalizationMethod();
            ++i;
        }
        fits = i == prepared.size() && (method == xcmCanon || method == xcmCanonComment) && e != skip;
        if (fits && WriteCanonicalInPlace(e, method, skip, sink)) return;
    }
    sink.Write(TransformNode(node, context));
}

std::string TElXMLTransformChain::TransformData(const std::string& octets) {
    return Run(trData, octets, nullptr, nullptr, nullptr, {});
}

std::string TElXMLTransformChain::TransformNode(TElXMLDOMNode* node, TElXMLDOMElement* context) {
    return Run(trNode, {}, node, context, nullptr, {});
}

std::string TElXMLTransformChain::TransformNodeList(TElXMLDOMNodeList* list, const TElXMLNodeArray& contexts) {
    return Run(trNodeList, {}, nullptr, nullptr, list, contexts);
}

}  // namespace esocial::engine
