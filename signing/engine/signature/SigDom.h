// Element helpers shared by the signature structures (internal to this folder).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ElXMLCustom.h"
#include "ElXMLDOM.h"
#include "XmlElementText.h"
#include "XmlSupport.h"

namespace esocial::engine::sig {

inline const std::u16string kDsigNs = kXmlSignatureNamespace;
inline const std::u16string kXencNs = kXmlEncryptionNamespace;

// The element counts as `name` of the namespace when its local name matches and its namespace is
// `ns` or its prefix is `prefix`.
bool IsElement(const TElXMLDOMNode* node, std::u16string_view name, std::u16string_view ns, std::u16string_view prefix);
inline bool IsSigElement(const TElXMLDOMNode* node, std::u16string_view name) { return IsElement(node, name, kDsigNs, u"ds"); }
inline bool IsEncElement(const TElXMLDOMNode* node, std::u16string_view name) { return IsElement(node, name, kXencNs, u"xenc"); }

// A new element in the namespace without prefix.
std::unique_ptr<TElXMLDOMElement> NewElement(TElXMLDOMDocument* document, const std::u16string& ns,
                                             const std::u16string& name);
// Sets an attribute only when the value is not empty.
void SetOptionalAttribute(TElXMLDOMElement* element, const std::u16string& name, const std::u16string& value);
// Element `name` holding `text`, appended to `parent` (through the formatter when there is one).
TElXMLDOMElement* AppendTextElement(TElXMLDOMDocument* document, TElXMLDOMNode* parent, const std::u16string& ns,
                                    const std::u16string& name, const std::u16string& text, TElXMLTextType type,
                                    TElXMLCustomFormatter* formatter);
// A child element appended (through the formatter's AppendElement when there is one).
TElXMLDOMElement* AppendElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement> child,
                                TElXMLCustomFormatter* formatter);
// A structure written and appended (through the formatter's AppendStructure when there is one).
TElXMLDOMElement* AppendStructure(TElXMLDOMNode* parent, TElXMLCustomElement& structure, TElXMLDOMDocument* document,
                                  TElXMLCustomFormatter* formatter);

// The document the node belongs to (the node itself for a document).
TElXMLDOMDocument* DocumentOf(TElXMLDOMNode* node);

// Byte values as base64 text and back (strict text read, white space skipped).
std::u16string Base64(const std::string& octets);
std::string FromBase64Text(const TElXMLDOMElement* element);

}  // namespace esocial::engine::sig
