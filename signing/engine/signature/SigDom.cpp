/*
 * Builds and recognises the elements of signature structures on top of the DOM classes. New nodes
 * are held by a unique pointer until a parent takes them, and the append helpers hand back a plain
 * pointer to the node now in the tree. Each append helper has two paths: with a formatter the
 * insertion is left to it, without one the node is appended directly.
 */
#include "SigDom.h"

#include "BcXMLSigErrors.h"
#include "XmlBase64.h"

namespace esocial::engine::sig {


bool IsElement(const TBcXMLDOMNode* node, std::u16string_view name, std::u16string_view ns, std::u16string_view prefix) {
    return node != nullptr && node->NodeType() == ntElement && node->LocalName() == name &&
           (node->NamespaceURI() == ns || node->Prefix() == prefix);
}

std::unique_ptr<TBcXMLDOMElement> NewElement(TBcXMLDOMDocument* document, const std::u16string& ns,
                                             const std::u16string& name) {
    return document->CreateElementNS(ns, name);
}

// An empty value leaves the element untouched, so an attribute already there keeps its old value.
void SetOptionalAttribute(TBcXMLDOMElement* element, const std::u16string& name, const std::u16string& value) {
    if (!value.empty()) element->SetAttribute(name, value);
}

TBcXMLDOMElement* AppendTextElement(TBcXMLDOMDocument* document, TBcXMLDOMNode* parent, const std::u16string& ns,
                                    const std::u16string& name, const std::u16string& text, TBcXMLTextType type,
                                    TBcXMLCustomFormatter* formatter) {
    std::unique_ptr<TBcXMLDOMElement> child = NewElement(document, ns, name);
    // Taken before the move below, because `child` is null afterwards and the formatter path still
    // has to return the element.
    TBcXMLDOMElement* raw = child.get();
    if (formatter != nullptr) {
        formatter->AppendTextElement(parent, std::move(child), type, text);
        return raw;
    }
    // Empty text adds no text node, so the element stays without children.
    if (!text.empty()) AppendEscapedText(text, child.get());
    return parent->AppendChild(std::move(child));
}

TBcXMLDOMElement* AppendElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement> child,
                                TBcXMLCustomFormatter* formatter) {
    TBcXMLDOMElement* raw = child.get();
    if (formatter != nullptr) {
        formatter->AppendElement(parent, std::move(child));
        return raw;
    }
    return parent->AppendChild(std::move(child));
}

TBcXMLDOMElement* AppendStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement& structure, TBcXMLDOMDocument* document,
                                  TBcXMLCustomFormatter* formatter) {
    if (formatter != nullptr) return formatter->AppendStructure(parent, &structure, document);
    return parent->AppendChild(structure.WriteElement(document, nullptr));
}

TBcXMLDOMDocument* DocumentOf(TBcXMLDOMNode* node) {
    if (node == nullptr) return nullptr;
    // A document is answered first because in the DOM a document node has no owner document.
    if (node->NodeType() == ntDocument) return static_cast<TBcXMLDOMDocument*>(node);
    return node->OwnerDocument();
}

std::u16string Base64(const std::string& octets) { return EncodeBase64(octets); }

std::string FromBase64Text(const TBcXMLDOMElement* element) { return DecodeBase64(GetElementTextStrict(element)); }

}  // namespace esocial::engine::sig
