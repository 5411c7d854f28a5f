// Element helpers shared by the signature structures (internal to this folder).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "BcXMLCustom.h"
#include "BcXMLDOM.h"
#include "XmlElementText.h"
#include "XmlSupport.h"

namespace esocial::engine::sig {

inline const std::u16string kDsigNs = kXmlSignatureNamespace;
inline const std::u16string kXencNs = kXmlEncryptionNamespace;

// The element counts as `name` of the namespace when its local name matches and its namespace is
// `ns` or its prefix is `prefix`.
bool IsElement(const TBcXMLDOMNode* node, std::u16string_view name, std::u16string_view ns, std::u16string_view prefix);
inline bool IsSigElement(const TBcXMLDOMNode* node, std::u16string_view name) { return IsElement(node, name, kDsigNs, u"ds"); }
inline bool IsEncElement(const TBcXMLDOMNode* node, std::u16string_view name) { return IsElement(node, name, kXencNs, u"xenc"); }

// A new element in the namespace without prefix.
std::unique_ptr<TBcXMLDOMElement> NewElement(TBcXMLDOMDocument* document, const std::u16string& ns,
                                             const std::u16string& name);
// Sets an attribute only when the value is not empty.
void SetOptionalAttribute(TBcXMLDOMElement* element, const std::u16string& name, const std::u16string& value);
// Element `name` holding `text`, appended to `parent` (through the formatter when there is one).
TBcXMLDOMElement* AppendTextElement(TBcXMLDOMDocument* document, TBcXMLDOMNode* parent, const std::u16string& ns,
                                    const std::u16string& name, const std::u16string& text, TBcXMLTextType type,
                                    TBcXMLCustomFormatter* formatter);
// A child element appended (through the formatter's AppendElement when there is one).
TBcXMLDOMElement* AppendElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement> child,
                                TBcXMLCustomFormatter* formatter);
// A structure written and appended (through the formatter's AppendStructure when there is one).
TBcXMLDOMElement* AppendStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement& structure, TBcXMLDOMDocument* document,
                                  TBcXMLCustomFormatter* formatter);

// The document the node belongs to (the node itself for a document).
TBcXMLDOMDocument* DocumentOf(TBcXMLDOMNode* node);

// Byte values as base64 text and back (strict text read, white space skipped).
std::u16string Base64(const std::string& octets);
std::string FromBase64Text(const TBcXMLDOMElement* element);

}  // namespace esocial::engine::sig
