/*
 * Turns strings into DOM nodes and back, and finds elements by name, namespace or Id for code that
 * builds and reads signature documents. Writing goes through one splitter that makes text and
 * reference nodes, which are then appended or inserted one by one. Reading joins an element's text
 * children and resolves its references, with a strict and a lenient form sharing one loop. Child
 * searches look one level down, while the searches by Id or by namespace walk the whole subtree.
 * Results are plain pointers to nodes that stay in the tree.
 */
#include "XmlElementText.h"

#include <vector>

#include "XmlErrors.h"
#include "XmlNamespaceScope.h"
#include "XmlSupport.h"

namespace esocial::engine {
namespace {

// The nodes that carry a text: runs, and references for "<", "&" and NUL.
std::vector<std::unique_ptr<TBcXMLDOMNode>> EscapedNodes(const std::u16string& text, TBcXMLDOMDocument* doc) {
    // The text "a<b" becomes three nodes: text "a", reference lt, text "b". An empty text gives no
    // nodes at all.
    std::vector<std::unique_ptr<TBcXMLDOMNode>> nodes;
    std::u16string run;
    auto flush = [&] {
        if (!run.empty()) nodes.push_back(doc->CreateTextNode(run));
        run.clear();
    };
    for (char16_t c : text) {
        if (c == u'<' || c == u'&' || c == 0) {
            // The pending run must be written before the reference, or the characters would change
            // order.
            flush();
            nodes.push_back(doc->CreateEntityReference(c == u'<' ? u"lt" : c == u'&' ? u"amp" : u"0"));
        } else {
            run.push_back(c);
        }
    }
    // Characters after the last reference are still in the run here; without this call they would
    // be lost.
    flush();
    return nodes;
}

TBcXMLDOMDocument* DocumentOf(TBcXMLDOMNode* node) {
    return node->NodeType() == ntDocument ? static_cast<TBcXMLDOMDocument*>(node) : node->OwnerDocument();
}

// The character of a reference text, or the text the reference stands for.
std::u16string ReferenceCharacters(const std::u16string& name) {
    if (name == u"apos") return u"'";
    if (name == u"amp") return u"&";
    if (name == u"lt") return u"<";
    if (name == u"gt") return u">";
    if (name == u"quot") return u"\"";
    std::uint32_t value = 0;
    // A name that is neither predefined nor a character reference comes back as written, so "foo"
    // gives "&foo;".
    if (!CharReferenceValue(name, value)) return u"&" + name + u";";
    std::u16string out;
    // UTF-16 needs a surrogate pair above 0xFFFF. For 0x1F600 the offset is 0xF600: its upper bits
    // give 0xD83D and its low ten bits, 0x200, give 0xDE00.
    if (value >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(value));
    }
    return out;
}

std::u16string ElementText(const TBcXMLDOMElement* element, bool strict) {
    // When the element can hand out its text directly, the children are not walked.
    if (std::u16string_view text; element->TextInPlace(text)) return std::u16string(text);
    std::u16string out;
    for (TBcXMLDOMNode* c = element->FirstChild(); c; c = c->NextSibling()) {
        switch (c->NodeType()) {
            case ntText: out += c->GetNodeValue(); break;
            case ntEntityReference: {
                std::u16string v = c->GetNodeValue();
                // The reference's own value is used when it has one, otherwise its name; either is
                // then resolved as a reference text.
                out += ReferenceCharacters(v.empty() ? c->NodeName() : v);
                break;
            }
            case ntComment: break;
            default:
                if (strict) throw EBcXMLError(kMsgInvalidXmlElement);
                break;
        }
    }
    return out;
}

// Folds only A to Z, so comparisons do not depend on the locale and other letters must match
// exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Equal length is also what makes indexing b with a's positions valid below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The first of the three attributes that exists decides alone: with Id="a" and id="b", a search
// for "b" fails on this element.
bool HasId(const TBcXMLDOMElement* e, std::u16string_view id) {
    for (const char16_t* name : {u"Id", u"id", u"ID"})
        if (TBcXMLDOMAttr* a = e->GetAttributeNode(name)) return a->GetNodeValue() == id;
    return false;
}

}  // namespace

void AppendEscapedText(const std::u16string& text, TBcXMLDOMNode* node) {
    if (node == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    // All nodes are created before the first one is attached, so a failure while creating them
    // leaves the node unchanged.
    for (auto& n : EscapedNodes(text, DocumentOf(node))) node->AppendChild(std::move(n));
}

void InsertEscapedText(const std::u16string& text, TBcXMLDOMNode* node, TBcXMLDOMNode* child) {
    if (node == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    // Every node goes in before the same child, so the pieces keep their order: "a<" before X
    // gives text "a", reference lt, X.
    for (auto& n : EscapedNodes(text, DocumentOf(node))) node->InsertBefore(std::move(n), child);
}

std::u16string GetElementText(const TBcXMLDOMElement* element) {
    return element == nullptr ? std::u16string() : ElementText(element, false);
}

std::u16string GetElementTextStrict(const TBcXMLDOMElement* element) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    return ElementText(element, true);
}

TBcXMLDOMElement* FindChildByName(const TBcXMLDOMNode* parent, std::u16string_view name) {
    if (parent == nullptr) return nullptr;
    for (TBcXMLDOMNode* c = parent->FirstChild(); c; c = c->NextSibling())
        if (c->NodeType() == ntElement && c->LocalName() == name) return static_cast<TBcXMLDOMElement*>(c);
    return nullptr;
}

TBcXMLDOMElement* FindChildElement(const TBcXMLDOMNode* parent, std::u16string_view name,
                                   std::u16string_view namespaceURI, std::u16string_view prefix) {
    if (parent == nullptr) return nullptr;
    // Stays true for a parent that is not an element, such as a document, since no binding is
    // looked up there; prefix matches then count.
    bool prefixUnbound = true;
    if (parent->NodeType() == ntElement)
        prefixUnbound = static_cast<const TBcXMLDOMElement*>(parent)->LookupNamespaceURI(std::u16string(prefix)).empty();
    for (TBcXMLDOMNode* c = parent->FirstChild(); c; c = c->NextSibling()) {
        if (c->NodeType() != ntElement || !SameIgnoringCase(c->LocalName(), name)) continue;
        // Only the local name ignores case; the URI and the prefix are compared exactly.
        if (c->NamespaceURI() == namespaceURI || (prefixUnbound && c->Prefix() == prefix))
            return static_cast<TBcXMLDOMElement*>(c);
    }
    return nullptr;
}

TBcXMLDOMElement* FindSigChild(const TBcXMLDOMNode* parent, std::u16string_view name) {
    return FindChildElement(parent, name, kXmlSignatureNamespace, u"ds");
}

TBcXMLDOMElement* FindEncChild(const TBcXMLDOMNode* parent, std::u16string_view name) {
    return FindChildElement(parent, name, kXmlEncryptionNamespace, u"xenc");
}

// With the empty prefix, children without a prefix also match by name alone when no default
// namespace is bound at the parent.
TBcXMLDOMElement* FindChildNS(const TBcXMLDOMNode* parent, std::u16string_view name, std::u16string_view namespaceURI) {
    return FindChildElement(parent, name, namespaceURI, u"");
}

// The first element in document order, `node` included, that `match` accepts (no recursion).
template <class Match>
TBcXMLDOMElement* FindElement(TBcXMLDOMNode* node, Match match) {
    TBcXMLDOMElement* found = nullptr;
    auto visit = [&](TBcXMLDOMElement* e) {
        // The test on found keeps the first match even if the walk calls visit again afterwards.
        if (!found && match(e)) found = e;
        return found == nullptr;
    };
    if (node != nullptr && node->NodeType() == ntElement) {
        WalkElements(static_cast<TBcXMLDOMElement*>(node), visit, [](TBcXMLDOMElement*) {});
        return found;
    }
    // Any node that is not an element, such as a document, is not matched itself; its element
    // children are searched in turn until one yields a match.
    for (TBcXMLDOMNode* c = node != nullptr ? node->FirstChild() : nullptr; c && !found; c = c->NextSibling())
        if (c->NodeType() == ntElement) WalkElements(static_cast<TBcXMLDOMElement*>(c), visit, [](TBcXMLDOMElement*) {});
    return found;
}

TBcXMLDOMElement* FindElementById(TBcXMLDOMElement* element, std::u16string_view id) {
    return FindElement(element, [&](const TBcXMLDOMElement* e) { return HasId(e, id); });
}

// Compares the local name with regard to case, unlike FindChildElement.
TBcXMLDOMElement* FindElementNS(TBcXMLDOMNode* node, std::u16string_view localName, std::u16string_view namespaceURI) {
    return FindElement(node, [&](const TBcXMLDOMElement* e) {
        return e->LocalName() == localName && e->NamespaceURI() == namespaceURI;
    });
}

void AddNamespaceDeclarations(TBcXMLDOMElement* element, std::u16string_view prefixList,
                              const std::u16string& namespaceURI) {
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    std::size_t i = 0;
    // The bound includes the list's size because the last piece has no space after it. For "ds
    // #default" (11 characters) the pieces start at 0 and 3, declaring xmlns:ds and xmlns; i then
    // becomes 12 and the loop ends.
    while (i <= prefixList.size()) {
        std::size_t space = prefixList.find(u' ', i);
        if (space == std::u16string_view::npos) space = prefixList.size();
        std::u16string_view piece = prefixList.substr(i, space - i);
        while (!piece.empty() && piece.front() <= u' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() <= u' ') piece.remove_suffix(1);
        // Repeated, leading or trailing spaces produce empty pieces, which declare nothing.
        if (!piece.empty())
            element->SetAttributeNS(u"", piece == u"#default" ? u"xmlns" : u"xmlns:" + std::u16string(piece), namespaceURI);
        i = space + 1;
    }
}

}  // namespace esocial::engine
