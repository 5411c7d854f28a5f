// The two abstract bases that the XML-signature structures build on: a structure that reads
// itself from an element and writes itself as a new element, and the formatter interface that
// lays written elements out.
#pragma once

#include <memory>
#include <string>

#include "BcXMLDOM.h"
#include "VersionUri.h"  // TBcXMLTextType

namespace esocial::engine {

class TBcXMLCustomElement;

// Lays out the elements a structure writes. When a structure is written without a formatter the
// plain tree operations are used instead.
class TBcXMLCustomFormatter {
 public:
  virtual ~TBcXMLCustomFormatter() = default;
  virtual void AppendElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child) = 0;
  // Writes `structure` for `document` and appends the new element to `parent`; returns it.
  virtual TBcXMLDOMElement* AppendStructure(TBcXMLDOMNode* parent, TBcXMLCustomElement* structure,
                                            TBcXMLDOMDocument* document) = 0;
  virtual void AppendTextElement(TBcXMLDOMNode* parent, std::unique_ptr<TBcXMLDOMElement>&& child,
                                 TBcXMLTextType textType, const std::u16string& text) = 0;
  virtual void AppendText(TBcXMLDOMNode* node, const std::u16string& text,
                          TBcXMLTextType textType) = 0;
  virtual void InsertStructure(TBcXMLDOMNode* parent, TBcXMLDOMNode* refChild,
                               TBcXMLDOMDocument* document, TBcXMLCustomElement* structure) = 0;
  virtual void ResetPath() = 0;
  virtual void EnterNode(TBcXMLDOMNode* node) = 0;
  virtual void LeaveNode() = 0;
};

// Base of every structure that reads itself from, and writes itself to, an element.
// `XMLElement` is an observer of the element last read or written (owned by its tree).
// Derived classes that override WriteElement(document, formatter) should add
// `using TBcXMLCustomElement::WriteElement;` to keep the one-argument form visible.
class TBcXMLCustomElement {
 public:
  virtual ~TBcXMLCustomElement() = default;

  TBcXMLDOMElement* XMLElement() const { return FXMLElement; }
  void SetXMLElement(TBcXMLDOMElement* element) { FXMLElement = element; }

  // Forgets XMLElement; descendants also empty themselves.
  virtual void Reset() { FXMLElement = nullptr; }
  // Reads the structure from `element` (descendants call the base to remember the element).
  virtual void ReadElement(TBcXMLDOMElement* element) { FXMLElement = element; }
  // Builds a new, unlinked element for `document`; the caller owns it until it links it.
  virtual std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document,
                                                         TBcXMLCustomFormatter* formatter) = 0;
  std::unique_ptr<TBcXMLDOMElement> WriteElement(TBcXMLDOMDocument* document) {
    return WriteElement(document, nullptr);
  }

 protected:
  TBcXMLDOMElement* FXMLElement = nullptr;
};

}  // namespace esocial::engine
