/*
 * Entry points that turn XML text into DOM content: loading a document from a stream or from bytes
 * raises EXMLDOMSyntax, both FromXML calls return a null pointer, and SetInnerXML leaves the
 * element unchanged.
 */
#include "ElXMLDOM.h"
#include "XmlErrors.h"

namespace esocial::engine {
void TElXMLDOMDocument::LoadFromStream(TElStream&, const std::u16string&, bool) {
  throw EXMLDOMSyntax("not yet");
}
void TElXMLDOMDocument::LoadFromStream(TElStream& s) { LoadFromStream(s, u"", false); }
void TElXMLDOMDocument::LoadFromBytes(std::string_view, const std::u16string&, bool) {
  throw EXMLDOMSyntax("not yet");
}
std::unique_ptr<TElXMLDOMElement> TElXMLDOMDocument::ElementFromXML(const std::u16string&) { return nullptr; }
std::unique_ptr<TElXMLDOMNodeList> TElXMLDOMDocument::NodesFromXML(const std::u16string&) { return nullptr; }
void TElXMLDOMElement::SetInnerXML(const std::u16string&) {}
}
