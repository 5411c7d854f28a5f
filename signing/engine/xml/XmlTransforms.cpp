/*
 * Turns a node, a node list or raw octets into the octets that an XML signature digests, by
 * running a chain of transforms: null, base64, canonicalization and enveloped signature. A
 * process-wide registry maps an Algorithm identifier to a class descriptor, which the chain uses
 * to create a transform while reading its XML. Each transform keeps its own output and returns the
 * kind of that output, and the chain uses the kind to choose the next call. Before a run the chain
 * builds a simplified list of clones, so the transforms it holds are not changed by running.
 * Whatever is still a node or a list at the end is canonicalized.
 */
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

// Fills at most two "%s" places. The second search starts behind the inserted text, so a "%s"
// inside a is not taken for a placeholder: with "%s: %s" and "C14N" it resumes at offset 4 and
// finds the second place at 6. A pattern with fewer places leaves the surplus arguments unused.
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

// The message text must contain "%d"; without it the replace would throw std::out_of_range instead
// of giving a message.
std::string IndexMessage(int index) {
    std::string out = kMsgIndexOutOfBounds;
    out.replace(out.find("%d"), 2, std::to_string(index));
    return out;
}

// Null and nodes of another type both give null, so callers can pass a parent or an item without
// checking it first. The cast rests on the NodeType test.
TBcXMLDOMElement* AsElement(TBcXMLDOMNode* n) {
    return n != nullptr && n->NodeType() == ntElement ? static_cast<TBcXMLDOMElement*>(n) : nullptr;
}

// Local name and namespace must both match; the prefix plays no part.
bool IsSignatureElement(const TBcXMLDOMNode* n) {
    return n != nullptr && n->NodeType() == ntElement && n->LocalName() == u"Signature" &&
           n->NamespaceURI() == kDsNamespace;
}

// ---- registry ------------------------------------------------------------------------------

struct Registry {
    // Held shared for lookups and exclusively for changes to classes.
    std::shared_mutex lock;
    // Borrowed descriptors in lookup order: when two accept the same identifier, the earlier one
    // is used.
    std::vector<const TBcXMLTransformClass*> classes;
};

Registry& TheRegistry() {
    // Allocated once and never deleted, so the registry can still be used while other static
    // objects are being destroyed.
    static Registry* registry = [] {
        auto* r = new Registry;
        // The built-in classes are entered directly. RegisterTransform calls TheRegistry, which
        // must not be entered again while this static is being initialized.
        r->classes = {&TBcXMLNullTransform::ClassInfo(), &TBcXMLBase64Transform::ClassInfo(),
                      &TBcXMLC14NTransform::ClassInfo(), &TBcXMLEnvelopedSignatureTransform::ClassInfo()};
        return r;
    }();
    return *registry;
}

}  // namespace

// Keeps the address of cls, which must therefore outlive its registration. It is refused when a
// registered class already accepts its default identifier; the other identifiers it may accept are
// not compared.
void RegisterTransform(const TBcXMLTransformClass& cls) {
    Registry& r = TheRegistry();
    std::unique_lock guard(r.lock);
    // The descriptor's functions run under the lock, here and in the two functions below, so they
    // must not call back into the registry: the mutex is not recursive.
    std::u16string id = cls.defaultAlgorithm();
    for (const TBcXMLTransformClass* c : r.classes)
        if (c->isAlgorithmSupported(id)) throw EBcXMLTransformError(kMsgTransformAlreadyRegistered);
    r.classes.push_back(&cls);
}

// Matches by default identifier and not by address, so an equal descriptor removes the registered
// one. A class that was not registered is ignored. Built-in classes can be removed in the same
// way.
void UnregisterTransform(const TBcXMLTransformClass& cls) {
    Registry& r = TheRegistry();
    std::unique_lock guard(r.lock);
    std::u16string id = cls.defaultAlgorithm();
    auto it = std::find_if(r.classes.begin(), r.classes.end(),
                           [&](const TBcXMLTransformClass* c) { return c->defaultAlgorithm() == id; });
    if (it != r.classes.end()) r.classes.erase(it);
}

// An unknown identifier gives null and no exception; the chain turns that into its own error while
// reading.
const TBcXMLTransformClass* FindTransformClass(std::u16string_view identifier) {
    Registry& r = TheRegistry();
    std::shared_lock guard(r.lock);
    for (const TBcXMLTransformClass* c : r.classes)
        if (c->isAlgorithmSupported(identifier)) return c;
    return nullptr;
}

// ---- shared operations --------------------------------------------------------------------

std::string CanonicalOctetsOfNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    // A null node is a valid end result, for example when the enveloped transform was given the
    // signature itself, and stands for no octets.
    if (node == nullptr) return {};
    // The context matters to elements only; a node of another type is serialized without it.
    if (TBcXMLDOMElement* e = AsElement(node)) return CanonicalUtf8(e, xcmCanon, context);
    return ToUtf8(GetXML(node, xcmCanon));
}

std::string CanonicalOctetsOfNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) {
    if (list == nullptr) return {};
    // The items are joined without a separator and converted to UTF-8 once at the end. contexts is
    // paired with the list by index and may be shorter: with three items and one context, items 1
    // and 2 get a null context.
    std::u16string text;
    for (int i = 0; i < list->Count(); ++i) {
        TBcXMLDOMNode* item = list->Item(i);
        if (TBcXMLDOMElement* e = AsElement(item))
            text += GetXML(e, xcmCanon, static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : nullptr);
        else
            text += GetXML(item, xcmCanon);
    }
    return ToUtf8(text);
}

std::unique_ptr<TBcXMLDOMDocument> DocumentFromOctets(const std::string& octets) {
    auto doc = std::make_unique<TBcXMLDOMDocument>();
    // Empty input is not given to the parser, so it yields an empty document and no parse error.
    // Callers have to cope with a missing root element.
    if (!octets.empty()) doc->LoadFromBytes(octets, u"", false);
    return doc;
}

// Puts a detached node under a holder element, because a node list is built on a parent. The
// holder passes to the list, which then carries the node with it.
std::unique_ptr<TBcXMLDOMNodeList> NodeListForNode(std::unique_ptr<TBcXMLDOMNode> node) {
    if (!node) return nullptr;
    TBcXMLDOMDocument* doc = node->OwnerDocument();
    std::unique_ptr<TBcXMLDOMElement> holder = doc->CreateElement(u" ");
    holder->AppendChild(std::move(node));
    return std::make_unique<TBcXMLDOMNodeList>(holder.release(), true);
}

// ---- base ---------------------------------------------------------------------------------

TBcXMLTransform::TBcXMLTransform(const TBcXMLTransformClass& cls, bool groupable, bool absorbable)
    : class_(&cls), algorithm_(cls.defaultAlgorithm()), groupable_(groupable), absorbable_(absorbable) {}

// Uses ClearResults for its release order, which keeps document_ alive until the nodes made in it
// are gone.
TBcXMLTransform::~TBcXMLTransform() { ClearResults(); }

// The concrete transforms call this at the start of every run, so pointers obtained from an
// earlier run of the same object are dead afterwards. For the same reason a transform must not be
// given its own output as input.
void TBcXMLTransform::ClearResults() {
    // Nodes first: they may belong to the parsed document.
    list_.reset();
    contexts_.clear();
    ownedNode_.reset();
    // node_ and context_ own nothing: node_ points either into ownedNode_ or into the caller's
    // tree.
    node_ = nullptr;
    context_ = nullptr;
    data_.clear();
    document_.reset();
}

// By default nothing can be merged, so the chain keeps both transforms. An override that returns
// true promises that this object now does the work of both.
bool TBcXMLTransform::Absorb(const TBcXMLTransform&) { return false; }

void TBcXMLTransform::Reset() {
    TBcXMLCustomElement::Reset();
    algorithm_.clear();
}

// The identifier is checked against this object's own class and not the registry, so an element
// naming another transform is rejected. It is stored before the check, so it remains set when the
// check throws.
void TBcXMLTransform::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    if (element == nullptr) throw EBcXMLTransformError(kMsgNoXmlElement);
    TBcXMLCustomElement::ReadElement(element);
    algorithm_ = element->GetAttribute(u"Algorithm");
    if (!class_->isAlgorithmSupported(algorithm_)) throw EBcXMLTransformError(kMsgBadTransformAlgorithm);
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLTransform::WriteElement(TBcXMLDOMDocument* document, TBcXMLCustomFormatter*) {
    if (document == nullptr) throw EBcXMLTransformError(kMsgNoXmlDocument);
    // The element is put in the signature namespace whatever namespace the surrounding chain was
    // given.
    std::unique_ptr<TBcXMLDOMElement> e = document->CreateElementNS(kDsNamespace, u"Transform");
    e->SetAttribute(u"Algorithm", algorithm_);
    // Remembers the element without owning it. Once the caller has attached it below a Signature,
    // the enveloped transform can find that signature by walking up from here.
    SetXMLElement(e.get());
    return e;
}

TBcXMLTransformResult TBcXMLTransform::SetData(std::string octets) {
    data_ = std::move(octets);
    return trData;
}

// An owned node takes precedence and node is then ignored. With both null the result is still of
// kind trNode, and ends as empty octets.
TBcXMLTransformResult TBcXMLTransform::SetNode(std::unique_ptr<TBcXMLDOMNode> owned, TBcXMLDOMNode* node,
                                               TBcXMLDOMElement* context) {
    ownedNode_ = std::move(owned);
    node_ = ownedNode_ ? ownedNode_.get() : node;
    context_ = context;
    return trNode;
}

TBcXMLTransformResult TBcXMLTransform::SetList(std::unique_ptr<TBcXMLDOMNodeList> list, TBcXMLNodeArray contexts) {
    list_ = std::move(list);
    contexts_ = std::move(contexts);
    return trNodeList;
}

// The returned root belongs to document_, so it lives until the next ClearResults. Parser errors
// are rethrown as transform errors that carry the transform's name and the parser's message.
TBcXMLDOMElement* TBcXMLTransform::ParseKept(const std::string& octets, const char* transformName) {
    try {
        document_ = DocumentFromOctets(octets);
    } catch (const EBcException& e) {
        throw EBcXMLTransformError(Format(kMsgCannotApplyToBinary, transformName, e.Message()));
    }
    return document_->DocumentElement();
}

// ---- null ---------------------------------------------------------------------------------

namespace {
std::u16string NullAlgorithm() { return kDsNamespace + u"null"; }
bool NullSupports(std::u16string_view id) { return id == NullAlgorithm(); }
}  // namespace

// The static gives one descriptor with one address for the whole process. Transforms are
// recognized by comparing that address, so a copy of the descriptor would not count as the same
// class.
const TBcXMLTransformClass& TBcXMLNullTransform::ClassInfo() {
    static const TBcXMLTransformClass cls{"TBcXMLNullTransform", NullAlgorithm, NullSupports,
                                          [] { return std::unique_ptr<TBcXMLTransform>(new TBcXMLNullTransform); }};
    return cls;
}

TBcXMLNullTransform::TBcXMLNullTransform() : TBcXMLTransform(ClassInfo(), true, true) {}

std::unique_ptr<TBcXMLTransform> TBcXMLNullTransform::Clone() const { return std::make_unique<TBcXMLNullTransform>(); }

bool TBcXMLNullTransform::Absorb(const TBcXMLTransform& other) { return &other.Class() == &ClassInfo(); }

TBcXMLTransformResult TBcXMLNullTransform::TransformData(const std::string& octets) {
    ClearResults();
    return SetData(octets);
}

// The output is a deep copy without a parent. The original parent element is therefore recorded as
// its context, unless the caller gave one; for a root element the parent is no element and the
// context stays null.
TBcXMLTransformResult TBcXMLNullTransform::TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    ClearResults();
    if (node == nullptr) return SetNode(nullptr, nullptr, context);
    return SetNode(node->CloneNode(true), nullptr, context != nullptr ? context : AsElement(node->ParentNode()));
}

TBcXMLTransformResult TBcXMLNullTransform::TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) {
    ClearResults();
    TBcXMLDOMNode* first = list != nullptr ? list->Item(0) : nullptr;
    // An empty list, or a first item without a parent, gives a null list: there is no parent to
    // build the new list on.
    if (first == nullptr || first->ParentNode() == nullptr) return SetList(nullptr, contexts);
    return SetList(std::make_unique<TBcXMLDOMNodeList>(first->ParentNode(), false), contexts);
}

// ---- base64 -------------------------------------------------------------------------------

namespace {
std::u16string Base64Algorithm() { return kDsNamespace + u"base64"; }
bool Base64Supports(std::u16string_view id) { return id == Base64Algorithm(); }

std::string DecodeForTransform(std::u16string_view text) {
    std::string out;
    if (!TryDecodeBase64(text, out)) throw EBcXMLTransformError(kMsgBase64TransformFailed);
    return out;
}
}  // namespace

const TBcXMLTransformClass& TBcXMLBase64Transform::ClassInfo() {
    static const TBcXMLTransformClass cls{"TBcXMLBase64Transform", Base64Algorithm, Base64Supports,
                                          [] { return std::unique_ptr<TBcXMLTransform>(new TBcXMLBase64Transform); }};
    return cls;
}

// Not groupable and not absorbable: in Prepare it closes the group it stands behind and is never
// merged with a neighbour.
TBcXMLBase64Transform::TBcXMLBase64Transform() : TBcXMLTransform(ClassInfo(), false, false) {}

std::unique_ptr<TBcXMLTransform> TBcXMLBase64Transform::Clone() const { return std::make_unique<TBcXMLBase64Transform>(); }

TBcXMLTransformResult TBcXMLBase64Transform::TransformData(const std::string& octets) {
    ClearResults();
    std::u16string text(octets.begin(), octets.end());
    // Rewrites each unit from the unsigned octet. Where char is signed, the copy above turns octet
    // 0xE9 into 0xFFE9; this makes it 0x00E9, so each octet stays one unit from 0 to 255.
    for (std::size_t i = 0; i < octets.size(); ++i) text[i] = static_cast<unsigned char>(octets[i]);
    return SetData(DecodeForTransform(text));
}

TBcXMLTransformResult TBcXMLBase64Transform::TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement*) {
    ClearResults();
    TBcXMLDOMElement* e = AsElement(node);
    // A null node or one that is not an element is decoded as empty text.
    return SetData(DecodeForTransform(e != nullptr ? GetElementText(e) : std::u16string()));
}

TBcXMLTransformResult TBcXMLBase64Transform::TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray&) {
    ClearResults();
    // The texts of the elements are joined before decoding, so a group of four characters may be
    // split between them: "TW" and "Fu" decode together as "Man". Items of other types add
    // nothing.
    std::u16string text;
    for (int i = 0; list != nullptr && i < list->Count(); ++i)
        if (TBcXMLDOMElement* e = AsElement(list->Item(i))) text += GetElementText(e);
    return SetData(DecodeForTransform(text));
}

// ---- canonicalization ---------------------------------------------------------------------

namespace {
std::u16string C14NAlgorithm() { return CanonicalizationURI(xcmCanon); }

// The method an identifier names, or xcmNone for an identifier of no canonicalization.
TBcXMLCanonicalizationMethod MethodOf(std::u16string_view id) {
    // Four methods are compared through Matches, which accepts the known versions of an
    // identifier; the minimal one needs exact equality. An unknown identifier gives a value here,
    // whereas CanonicalizationFromURI would throw, so this can serve as a plain support test.
    if (CanonicalXmlURI().Matches(id)) return xcmCanon;
    if (CanonicalXmlWithCommentsURI().Matches(id)) return xcmCanonComment;
    if (id == WidenAscii(kMinimalCanonicalizationURI)) return xcmMinCanon;
    if (ExclusiveCanonicalXmlURI().Matches(id)) return xcmExclCanon;
    if (ExclusiveCanonicalXmlWithCommentsURI().Matches(id)) return xcmExclCanonComment;
    return xcmNone;
}

bool C14NSupports(std::u16string_view id) { return MethodOf(id) != xcmNone; }

bool IsExclusive(TBcXMLCanonicalizationMethod m) { return m == xcmExclCanon || m == xcmExclCanonComment; }
}  // namespace

const TBcXMLTransformClass& TBcXMLC14NTransform::ClassInfo() {
    static const TBcXMLTransformClass cls{"TBcXMLC14NTransform", C14NAlgorithm, C14NSupports,
                                          [] { return std::unique_ptr<TBcXMLTransform>(new TBcXMLC14NTransform); }};
    return cls;
}

TBcXMLC14NTransform::TBcXMLC14NTransform() : TBcXMLTransform(ClassInfo(), true, true) {}

void TBcXMLC14NTransform::SetCanonicalizationMethod(TBcXMLCanonicalizationMethod method) {
    // The range test relies on the enumeration order, with xcmNone below and xcmMinCanon as the
    // last valid method.
    if (method <= xcmNone || method > xcmMinCanon) throw EBcXMLTransformError(kMsgBadCanonicalizationMethod);
    method_ = method;
    SetAlgorithm(CanonicalizationURI(method));
    // Keeps the rule that a prefix list goes with an exclusive method only.
    if (!IsExclusive(method)) prefixList_.clear();
}

// The exclusive method has to be set first; with any other method the list is refused.
void TBcXMLC14NTransform::SetInclusiveNamespacesPrefixList(const std::u16string& list) {
    if (!IsExclusive(method_)) throw EBcXMLTransformError(kMsgNoPrefixList);
    prefixList_ = list;
}

std::unique_ptr<TBcXMLTransform> TBcXMLC14NTransform::Clone() const {
    auto copy = std::make_unique<TBcXMLC14NTransform>();
    // Fields are copied directly because SetCanonicalizationMethod would refuse xcmNone, and would
    // replace the identifier text with its standard form. The XML element is not carried over.
    copy->method_ = method_;
    copy->prefixList_ = prefixList_;
    copy->SetAlgorithm(Algorithm());
    return copy;
}

// This object stands for the earlier transform and other for the later one. True means the later
// one can be dropped because method_ and prefixList_ now cover it; false means the caller must
// keep it as a separate step. The identifier is not updated, since running depends on the method
// alone.
bool TBcXMLC14NTransform::Absorb(const TBcXMLTransform& other) {
    if (&other.Class() != &ClassInfo()) return false;
    const auto& o = static_cast<const TBcXMLC14NTransform&>(other);
    if (o.method_ == xcmCanon) {
        method_ = xcmCanon;
        prefixList_.clear();
        return true;
    }
    switch (method_) {
        // Nothing has been taken in yet, so the other's settings are adopted whole.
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
            // Lists of two equal exclusive methods are joined with a space: "a b" and "c" become
            // "a b c". Repeated prefixes are kept, and an empty list adds no space.
            if (!o.prefixList_.empty()) prefixList_ = prefixList_.empty() ? o.prefixList_ : prefixList_ + u" " + o.prefixList_;
            return true;
        case xcmMinCanon:
            // The minimal method gives way to whichever method the other names; one that names
            // none leaves it as it is.
            if (o.method_ != xcmNone) {
                method_ = o.method_;
                prefixList_ = o.prefixList_;
            }
            return true;
    }
    return false;
}

// Replaces the base version without calling it, because the identifier has to be turned into a
// method as well. After a failed read of a null element or an unknown identifier the method is
// xcmCanon with no prefixes.
void TBcXMLC14NTransform::ReadElement(TBcXMLDOMElement* element) {
    method_ = xcmCanon;
    prefixList_.clear();
    TBcXMLCustomElement::Reset();
    if (element == nullptr) throw EBcXMLTransformError(kMsgNoXmlElement);
    TBcXMLCustomElement::ReadElement(element);
    std::u16string id = element->GetAttribute(u"Algorithm");
    TBcXMLCanonicalizationMethod method = MethodOf(id);
    if (method == xcmNone) throw EBcXMLTransformError(kMsgBadTransformAlgorithm);
    // Also sets the identifier to the one written for this method, so another accepted version of
    // it that was read is not what WriteElement puts out later.
    SetCanonicalizationMethod(method);
    // With an inclusive method the child nodes are not looked at.
    if (!IsExclusive(method)) return;
    for (TBcXMLDOMNode* c = element->FirstChild(); c; c = c->NextSibling()) {
        if (c->NodeType() == ntText || c->NodeType() == ntComment) continue;
        if (c->NodeType() == ntElement && c->LocalName() == u"InclusiveNamespaces") {
            // If the child is repeated, the last list replaces the earlier ones.
            prefixList_ = static_cast<TBcXMLDOMElement*>(c)->GetAttribute(u"PrefixList");
            continue;
        }
        throw EBcXMLTransformError(kMsgInvalidXmlElement);
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLC14NTransform::WriteElement(TBcXMLDOMDocument* document,
                                                                      TBcXMLCustomFormatter* formatter) {
    std::unique_ptr<TBcXMLDOMElement> e = TBcXMLTransform::WriteElement(document, formatter);
    // An empty list writes no child, and ReadElement gives an empty list when the child is absent,
    // so the two agree.
    if (IsExclusive(method_) && !prefixList_.empty()) {
        std::unique_ptr<TBcXMLDOMElement> inc = document->CreateElementNS(kExclusiveNamespace, u"InclusiveNamespaces");
        inc->SetAttributeNS(u"", u"xmlns:ec", kExclusiveNamespace);
        inc->SetAttribute(u"PrefixList", prefixList_);
        if (formatter != nullptr) formatter->AppendElement(e.get(), std::move(inc));
        else e->AppendChild(std::move(inc));
    }
    return e;
}

std::u16string TBcXMLC14NTransform::Canonical(TBcXMLDOMNode* node, TBcXMLDOMElement* context) const {
    TBcXMLDOMElement* e = AsElement(node);
    // The exclusive form takes the prefix list and no context; the inclusive form below takes the
    // context and no list.
    if (e != nullptr && IsExclusive(method_)) return GetXMLExclusive(e, method_, prefixList_);
    if (e != nullptr) return GetXML(e, method_, context);
    return GetXML(node, method_);
}

TBcXMLTransformResult TBcXMLC14NTransform::TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    ClearResults();
    // The output is of kind trData even for a null node, so the next transform in a chain is
    // handed octets and must parse them if it needs nodes.
    if (node == nullptr) return SetData({});
    TBcXMLDOMElement* e = AsElement(node);
    if (e != nullptr && !IsExclusive(method_)) return SetData(CanonicalUtf8(e, method_, context));
    return SetData(ToUtf8(Canonical(node, context)));
}

TBcXMLTransformResult TBcXMLC14NTransform::TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) {
    ClearResults();
    std::u16string text;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        TBcXMLDOMNode* item = list->Item(i);
        // Items beyond the end of contexts get a null context, as in CanonicalOctetsOfNodeList.
        TBcXMLDOMElement* context = static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : nullptr;
        text += Canonical(item, context);
    }
    return SetData(ToUtf8(text));
}

TBcXMLTransformResult TBcXMLC14NTransform::TransformData(const std::string& octets) {
    ClearResults();
    // A local document is enough, because the result is octets and no node of it survives the
    // call.
    std::unique_ptr<TBcXMLDOMDocument> doc;
    try {
        doc = DocumentFromOctets(octets);
    } catch (const EBcException& e) {
        throw EBcXMLTransformError(Format(kMsgCannotApplyToBinary, "C14N", e.Message()));
    }
    std::string out = ToUtf8(Canonical(doc->DocumentElement(), nullptr));
    // Without a root element the result is empty, whatever the call above returned for a null
    // node.
    if (doc->DocumentElement() == nullptr) out.clear();
    return SetData(std::move(out));
}

// ---- enveloped signature ------------------------------------------------------------------

namespace {
std::u16string EnvelopedAlgorithm() { return kDsNamespace + u"enveloped-signature"; }
bool EnvelopedSupports(std::u16string_view id) { return id == EnvelopedAlgorithm(); }
}  // namespace

const TBcXMLTransformClass& TBcXMLEnvelopedSignatureTransform::ClassInfo() {
    static const TBcXMLTransformClass cls{
        "TBcXMLEnvelopedSignatureTransform", EnvelopedAlgorithm, EnvelopedSupports,
        [] { return std::unique_ptr<TBcXMLTransform>(new TBcXMLEnvelopedSignatureTransform); }};
    return cls;
}

TBcXMLEnvelopedSignatureTransform::TBcXMLEnvelopedSignatureTransform() : TBcXMLTransform(ClassInfo(), true, true) {}

// An explicitly set signature wins. Otherwise the nearest ds:Signature above this transform's own
// element is used, typically through Transforms, Reference and SignedInfo. The transform must
// therefore have been read from, or written into, an attached element; if not, this gives null and
// nothing is left out.
TBcXMLDOMElement* TBcXMLEnvelopedSignatureTransform::SignatureElement() const {
    if (signature_ != nullptr) return signature_;
    for (TBcXMLDOMNode* n = XMLElement(); n != nullptr; n = n->ParentNode())
        if (IsSignatureElement(n)) return static_cast<TBcXMLDOMElement*>(n);
    return nullptr;
}

std::unique_ptr<TBcXMLTransform> TBcXMLEnvelopedSignatureTransform::Clone() const {
    auto copy = std::make_unique<TBcXMLEnvelopedSignatureTransform>();
    copy->SetAlgorithm(Algorithm());
    // The chain runs clones, and a clone can find its signature only through these two borrowed
    // pointers.
    copy->SetXMLElement(XMLElement());
    copy->signature_ = signature_;
    return copy;
}

bool TBcXMLEnvelopedSignatureTransform::Absorb(const TBcXMLTransform& other) { return &other.Class() == &ClassInfo(); }

std::unique_ptr<TBcXMLDOMNode> TBcXMLEnvelopedSignatureTransform::CopyWithout(TBcXMLDOMNode* node,
                                                                              const TBcXMLDOMElement* signature) const {
    // A subtree that does not hold the signature is cloned in one step. Only the ancestors of the
    // signature are copied level by level: for a root with children A, Signature and B, the root
    // is copied shallowly, A and B deeply, and the signature not at all. The source tree keeps its
    // signature. The node must not be null, which the callers ensure.
    if (signature == nullptr || !node->IsAncestorOf(signature)) return node->CloneNode(true);
    std::unique_ptr<TBcXMLDOMNode> copy = node->CloneNode(false);
    auto* copyElement = static_cast<TBcXMLDOMElement*>(copy.get());
    // The copy's children keep the prefixes and URIs they have in place.
    copyElement->SetReconciliationSuppressed(true);
    for (TBcXMLDOMNode* c = node->FirstChild(); c; c = c->NextSibling()) {
        // Compared by address, so other signatures in the document stay in the copy.
        if (c == signature) continue;
        std::unique_ptr<TBcXMLDOMNode> child = CopyWithout(c, signature);
        if (child) copy->AppendChild(std::move(child));
    }
    // Switched back on only after the last child is attached, since attaching is what would
    // trigger the adjustment.
    copyElement->SetReconciliationSuppressed(false);
    return copy;
}

TBcXMLTransformResult TBcXMLEnvelopedSignatureTransform::TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    ClearResults();
    return Envelope(node, context);
}

// Kept apart from TransformNode because it does not clear results. TransformData has already
// stored the parsed document when it comes here, and clearing again would free the tree that node
// points into.
TBcXMLTransformResult TBcXMLEnvelopedSignatureTransform::Envelope(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    if (node == nullptr) return SetNode(nullptr, nullptr, context);
    TBcXMLDOMElement* signature = SignatureElement();
    // The copy has no parent, so the original parent element is passed on for the final
    // canonicalization to use.
    TBcXMLDOMElement* outContext = context != nullptr ? context : AsElement(node->ParentNode());
    // When the signature itself is the input nothing remains, which is expressed as a null node
    // and not as an error.
    if (node == signature) return SetNode(nullptr, nullptr, outContext);
    // The declarations the canonical writer would add in place are made before copying, so that
    // the detached copy keeps the namespaces it has in its document.
    if (TBcXMLDOMElement* e = AsElement(node)) CompleteSubtreeNamespaces(e);
    return SetNode(CopyWithout(node, signature), nullptr, outContext);
}

TBcXMLTransformResult TBcXMLEnvelopedSignatureTransform::TransformNodeList(TBcXMLDOMNodeList* list,
                                                                           const TBcXMLNodeArray& contexts) {
    ClearResults();
    if (list == nullptr || list->Count() == 0) return SetList(nullptr, {});
    TBcXMLDOMElement* signature = SignatureElement();
    // The holder is made in the document of the first item, and the copies of the other items are
    // attached there too.
    TBcXMLDOMDocument* doc = list->Item(0)->OwnerDocument();
    std::unique_ptr<TBcXMLDOMElement> holder = doc->CreateElement(u" ");
    // Stays in force while the copies are added, so that they keep their prefixes as they were in
    // place.
    holder->SetReconciliationSuppressed(true);
    TBcXMLDOMElement* holderRaw = holder.get();
    // The list takes the holder before the loop, so an exception inside it still frees the copies;
    // holderRaw stays valid as long as outList does.
    auto outList = std::make_unique<TBcXMLDOMNodeList>(holder.release(), true);
    TBcXMLNodeArray outContexts;
    for (int i = 0; i < list->Count(); ++i) {
        TBcXMLDOMNode* item = list->Item(i);
        // Skips the context together with the item, so the output contexts match the output items:
        // items A, Signature, B with contexts p, q, r give copies of A and B with p and r.
        if (item == signature) continue;
        if (TBcXMLDOMElement* e = AsElement(item)) CompleteSubtreeNamespaces(e);
        holderRaw->AppendChild(CopyWithout(item, signature));
        // The parent is used only where contexts has no entry; a null entry that is present is
        // passed on as null.
        outContexts.push_back(static_cast<std::size_t>(i) < contexts.size() ? contexts[i] : AsElement(item->ParentNode()));
    }
    return SetList(std::move(outList), std::move(outContexts));
}

TBcXMLTransformResult TBcXMLEnvelopedSignatureTransform::TransformData(const std::string& octets) {
    ClearResults();
    // The parsed document is kept with the results: the output node is a copy made in it.
    return Envelope(ParseKept(octets, "Enveloped Signature"), nullptr);
}

// ---- chain --------------------------------------------------------------------------------

TBcXMLTransformChain::TBcXMLTransformChain(std::u16string namespaceURI) : namespaceURI_(std::move(namespaceURI)) {}

TBcXMLTransformChain::~TBcXMLTransformChain() = default;

// Takes ownership and returns the new index. A null transform is not stored and gives -1.
int TBcXMLTransformChain::Add(std::unique_ptr<TBcXMLTransform> transform) {
    if (!transform) return -1;
    items_.push_back(std::move(transform));
    return Count() - 1;
}

TBcXMLTransform* TBcXMLTransformChain::Items(int index) const {
    if (index < 0 || index >= Count()) throw EBcXMLTransformError(IndexMessage(index));
    return items_[static_cast<std::size_t>(index)].get();
}

// The copy gets the namespace passed in, not that of this chain, and has a clone of each
// transform.
std::unique_ptr<TBcXMLTransformChain> TBcXMLTransformChain::Clone(const std::u16string& namespaceURI) const {
    auto copy = std::make_unique<TBcXMLTransformChain>(namespaceURI);
    for (const auto& t : items_) copy->Add(t->Clone());
    return copy;
}

// The namespace given at construction is kept.
void TBcXMLTransformChain::Reset() {
    TBcXMLCustomElement::Reset();
    items_.clear();
}

void TBcXMLTransformChain::ReadElement(TBcXMLDOMElement* element) {
    if (element == nullptr) throw EBcXMLTransformError(kMsgNoXmlElement);
    if (element->LocalName() != u"Transforms") throw EBcXMLTransformError(kMsgInvalidXmlElement);
    TBcXMLCustomElement::ReadElement(element);
    for (TBcXMLDOMNode* c = element->FirstChild(); c; c = c->NextSibling()) {
        // Text, such as layout white space, and comments are passed over; anything else that is
        // not a Transform element is an error.
        if (c->NodeType() == ntText || c->NodeType() == ntComment) continue;
        if (c->NodeType() != ntElement || c->LocalName() != u"Transform")
            throw EBcXMLTransformError(kMsgInvalidXmlElement);
        auto* te = static_cast<TBcXMLDOMElement*>(c);
        const TBcXMLTransformClass* cls = FindTransformClass(te->GetAttribute(u"Algorithm"));
        if (cls == nullptr) throw EBcXMLTransformError(kMsgUnsupportedTransform);
        std::unique_ptr<TBcXMLTransform> t = cls->create();
        TBcXMLTransform* raw = t.get();
        // The chain owns the transform before it is read, so when reading throws, this transform
        // and those before it remain in the chain.
        Add(std::move(t));
        raw->ReadElement(te);
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLTransformChain::WriteElement(TBcXMLDOMDocument* document,
                                                                       TBcXMLCustomFormatter* formatter) {
    if (document == nullptr) throw EBcXMLTransformError(kMsgNoXmlDocument);
    std::unique_ptr<TBcXMLDOMElement> e =
        document->CreateElementNS(namespaceURI_.empty() ? kDsNamespace : namespaceURI_, u"Transforms");
    SetXMLElement(e.get());
    for (const auto& t : items_) {
        if (formatter != nullptr) formatter->AppendStructure(e.get(), t.get(), document);
        else e->AppendChild(t->WriteElement(document, nullptr));
    }
    return e;
}

// Builds the list that is really run. The items are cut into groups: a run of groupable transforms
// plus the first one behind it that is not. Within a group, canonicalizations are gathered into
// one that is placed after the other members. For plain C14N, enveloped, base64, plain C14N the
// first group is the first three and the result is enveloped, C14N, base64, C14N.
std::vector<std::unique_ptr<TBcXMLTransform>> TBcXMLTransformChain::Prepare() const {
    std::vector<std::unique_ptr<TBcXMLTransform>> prepared;
    // Merges a transform into the last prepared one where both allow it, otherwise appends a
    // clone. Merging changes only clones, never the chain's own items.
    auto other = [&](const TBcXMLTransform& t) {
        if (t.Absorbable() && !prepared.empty() && prepared.back()->Absorb(t)) return;
        prepared.push_back(t.Clone());
    };
    std::size_t i = 0;
    while (i < items_.size()) {
        std::size_t end = i;
        while (end + 1 < items_.size() && items_[end]->Groupable()) ++end;
        // False only when the chain ends inside a groupable run; then the item at end is an
        // ordinary member and the loop below includes it.
        bool closing = !items_[end]->Groupable();
        auto accumulator = std::make_unique<TBcXMLC14NTransform>();
        bool used = false;
        for (std::size_t k = i; k < (closing ? end : end + 1); ++k) {
            const TBcXMLTransform& t = *items_[k];
            if (&t.Class() == &TBcXMLC14NTransform::ClassInfo()) {
                // A canonicalization that the accumulator refuses keeps its own step, placed ahead
                // of the accumulated one.
                if (accumulator->Absorb(t)) used = true;
                else prepared.push_back(t.Clone());
            } else if (&t.Class() == &TBcXMLNullTransform::ClassInfo()) {
                // never runs
            } else {
                other(t);
            }
        }
        // Added only if something was absorbed, so a group without canonicalization does not gain
        // one here.
        if (used) prepared.push_back(std::move(accumulator));
        // The closing transform comes after the accumulator because it has to work on the
        // canonicalized output.
        if (closing) other(*items_[end]);
        i = end + 1;
    }
    return prepared;
}

std::string TBcXMLTransformChain::Run(int kind, const std::string& octets, TBcXMLDOMNode* node,
                                      TBcXMLDOMElement* context, TBcXMLDOMNodeList* list,
                                      const TBcXMLNodeArray& contexts) {
    // Holds the transforms until the function returns. The node, context and list variables below
    // point into their results, so releasing a transform earlier would leave those pointers
    // dangling.
    std::vector<std::unique_ptr<TBcXMLTransform>> prepared = Prepare();
    std::string data = kind == trData ? octets : std::string();
    TBcXMLNodeArray arrays = contexts;
    for (auto& t : prepared) {
        // The kind left by the previous step selects the call. All outputs are then taken over,
        // but only those belonging to the new kind are used by the next step.
        if (kind == trNodeList) kind = t->TransformNodeList(list, arrays);
        else if (kind == trNode) kind = t->TransformNode(node, context);
        else kind = t->TransformData(data);
        data = t->OutputData();
        node = t->OutputNode();
        context = t->OutputContext();
        list = t->OutputNodeList();
        arrays = t->OutputContexts();
    }
    // An implicit plain canonicalization ends the chain when no transform has produced octets. An
    // empty chain therefore gives the canonical form of its node or list, and returns octets
    // unchanged.
    if (kind == trNodeList) return CanonicalOctetsOfNodeList(list, arrays);
    if (kind == trNode) return CanonicalOctetsOfNode(node, context);
    return data;
}

void TBcXMLTransformChain::TransformNodeTo(TBcXMLDOMNode* node, TBcXMLDOMElement* context, TBcXMLOctetSink& sink) {
    TBcXMLDOMElement* e = AsElement(node);
    // The direct route writes the element where it stands, so it is open only when the context is
    // absent or is the element's real parent.
    if (e != nullptr && (context == nullptr || context == e->ParentNode())) {
        std::vector<std::unique_ptr<TBcXMLTransform>> prepared = Prepare();
        // The transforms that run here, in this order: an enveloped signature, then a
        // canonicalization (which the end of the chain supplies when it is missing).
        std::size_t i = 0;
        TBcXMLDOMElement* skip = nullptr;
        bool fits = true;
        if (i < prepared.size() && &prepared[i]->Class() == &TBcXMLEnvelopedSignatureTransform::ClassInfo()) {
            // Null when no signature is found; nothing is then skipped.
            skip = static_cast<TBcXMLEnvelopedSignatureTransform&>(*prepared[i]).SignatureElement();
            ++i;
        }
        TBcXMLCanonicalizationMethod method = xcmCanon;
        if (i < prepared.size() && &prepared[i]->Class() == &TBcXMLC14NTransform::ClassInfo()) {
            method = static_cast<TBcXMLC14NTransform&>(*prepared[i]).CanonicalizationMethod();
            ++i;
        }
        // Falls back to the general route when a transform is left over, when the method is
        // exclusive or minimal, or when the element is the signature itself. Enveloped followed by
        // plain C14N fits; with base64 behind them, i is 2 of 3 and it does not.
        fits = i == prepared.size() && (method == xcmCanon || method == xcmCanonComment) && e != skip;
        if (fits && WriteCanonicalInPlace(e, method, skip, sink)) return;
    }
    // The general route builds the whole result in memory and hands it over in a single Write.
    sink.Write(TransformNode(node, context));
}

std::string TBcXMLTransformChain::TransformData(const std::string& octets) {
    return Run(trData, octets, nullptr, nullptr, nullptr, {});
}

std::string TBcXMLTransformChain::TransformNode(TBcXMLDOMNode* node, TBcXMLDOMElement* context) {
    return Run(trNode, {}, node, context, nullptr, {});
}

std::string TBcXMLTransformChain::TransformNodeList(TBcXMLDOMNodeList* list, const TBcXMLNodeArray& contexts) {
    return Run(trNodeList, {}, nullptr, nullptr, list, contexts);
}

}  // namespace esocial::engine
