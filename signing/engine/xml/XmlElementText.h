// Support routines over the document model: text in and out of elements, finding elements by
// name or Id, namespace declarations from a prefix list.
#pragma once

#include <string>
#include <string_view>

#include "BcXMLDOM.h"

namespace esocial::engine {

inline constexpr const char* kMsgNoXmlElement = "No XML element available.";
inline constexpr const char* kMsgInvalidXmlElement = "Invalid XML element.";

// Appends `text` to `node` as children: runs of text, "<" and "&" as references to lt and amp,
// NUL as a character reference to code 0. No node raises "No XML element available.".
void AppendEscapedText(const std::u16string& text, TBcXMLDOMNode* node);
// The same nodes inserted before `child` (appended when `child` is none).
void InsertEscapedText(const std::u16string& text, TBcXMLDOMNode* node, TBcXMLDOMNode* child);

// The element's direct text: its text children and the characters of its references (an unknown
// named reference gives "&name;"); other children are passed over. No element gives "".
std::u16string GetElementText(const TBcXMLDOMElement* element);
// The same, but no element raises "No XML element available.", comments are passed over and any
// other child that is neither text nor reference raises "Invalid XML element.".
std::u16string GetElementTextStrict(const TBcXMLDOMElement* element);

// First child element whose local name equals `name` exactly, any namespace.
TBcXMLDOMElement* FindChildByName(const TBcXMLDOMNode* parent, std::u16string_view name);
// First child element whose local name equals `name` without regard to ASCII case and whose
// namespace URI is `namespaceURI`; when `prefix` is not bound where the parent stands, a child
// carrying that prefix matches as well.
TBcXMLDOMElement* FindChildElement(const TBcXMLDOMNode* parent, std::u16string_view name,
                                   std::u16string_view namespaceURI, std::u16string_view prefix);
TBcXMLDOMElement* FindSigChild(const TBcXMLDOMNode* parent, std::u16string_view name);
TBcXMLDOMElement* FindEncChild(const TBcXMLDOMNode* parent, std::u16string_view name);
TBcXMLDOMElement* FindChildNS(const TBcXMLDOMNode* parent, std::u16string_view name,
                              std::u16string_view namespaceURI);

// The element itself or the first descendant (document order) whose "Id", else "id", else "ID"
// attribute equals `id`.
TBcXMLDOMElement* FindElementById(TBcXMLDOMElement* element, std::u16string_view id);
// The node itself or the first descendant element with that local name and namespace URI.
TBcXMLDOMElement* FindElementNS(TBcXMLDOMNode* node, std::u16string_view localName,
                                std::u16string_view namespaceURI);

// Declares every prefix of a blank-separated list ("#default" for the default namespace) on the
// element, bound to `namespaceURI`.
void AddNamespaceDeclarations(TBcXMLDOMElement* element, std::u16string_view prefixList,
                              const std::u16string& namespaceURI);

}  // namespace esocial::engine
