#include "SigDom.h"

#include "ElXMLSigErrors.h"
#include "XmlBase64.h"

namespace esocial::engine::sig {


bool IsElement(const TElXMLDOMNode* node, std::u16string_view name, std::u16string_view ns, std::u16string_view prefix) {
    return node != nullptr && node->NodeType() == ntElement && node->LocalName() == name &&
           (node->NamespaceURI() == ns || node->Prefix() == prefix);
}

std::unique_ptr<TElXMLDOMElement> NewElement(TElXMLDOMDocument* document, const std::u16string& ns,
                                             const std::u16string& name) {
    return document->CreateElementNS(ns, name);
}

void SetOptionalAttribute(TElXMLDOMElement* element, const std::u16string& name, const std::u16string& value) {
    if (!value.empty()) element->SetAttribute(name, value);
}

TElXMLDOMElement* AppendTextElement(TElXMLDOMDocument* document, TElXMLDOMNode* parent, const std::u16string& ns,
                                    const std::u16string& name, const std::u16string& text, TElXMLTextType type,
                                    TElXMLCustomFormatter* formatter) {
    std::unique_ptr<TElXMLDOMElement> child = NewElement(document, ns, name);
    TElXMLDOMElement* raw = child.get();
    if (formatter != nullptr) {
        formatter->AppendTextElement(parent, std::move(child), type, text);
        return raw;
    }
    if (!text.empty()) AppendEscapedText(text, child.get());
    return parent->AppendChild(std::move(child));
}

TElXMLDOMElement* AppendElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement> child,
                                TElXMLCustomFormatter* formatter) {
    TElXMLDOMElement* raw = child.get();
    if (formatter != nullptr) {
        formatter->AppendElement(parent, std::move(child));
        return raw;
    }
    return parent->AppendChild(std::move(child));
}

TElXMLDOMElement* AppendStructure(TElXMLDOMNode* parent, TElXMLCustomElement& structure, TElXMLDOMDocument* document,
                                  TElXMLCustomFormatter* formatter) {
    if (formatter != nullptr) return formatter->AppendStructure(parent, &structure, document);
    return parent->AppendChild(structure.WriteElement(document, nullptr));
}

TElXMLDOMDocument* DocumentOf(TElXMLDOMNode* node) {
    if (node == nullptr) return nullptr;
    if (node->NodeType() == ntDocument) return static_cast<TElXMLDOMDocument*>(node);
    return node->OwnerDocument();
}

std::u16string Base64(const std::string& octets) { return EncodeBase64(octets); }

std::string FromBase64Text(const TElXMLDOMElement* element) { return DecodeBase64(GetElementTextStrict(element)); }

}  // namespace esocial::engine::sig
