// The two abstract bases that the XML-signature structures build on: a structure that reads
// itself from an element and writes itself as a new element, and the formatter interface that
// lays written elements out.
#pragma once

#include <memory>
#include <string>

#include "ElXMLDOM.h"
#include "VersionUri.h"  // TElXMLTextType

namespace esocial::engine {

class TElXMLCustomElement;

// Lays out the elements a structure writes. When a structure is written without a formatter the
// plain tree operations are used instead.
class TElXMLCustomFormatter {
 public:
  virtual ~TElXMLCustomFormatter() = default;
  virtual void AppendElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child) = 0;
  // Writes `structure` for `document` and appends the new element to `parent`; returns it.
  virtual TElXMLDOMElement* AppendStructure(TElXMLDOMNode* parent, TElXMLCustomElement* structure,
                                            TElXMLDOMDocument* document) = 0;
  virtual void AppendTextElement(TElXMLDOMNode* parent, std::unique_ptr<TElXMLDOMElement>&& child,
                                 TElXMLTextType textType, const std::u16string& text) = 0;
  virtual void AppendText(TElXMLDOMNode* node, const std::u16string& text,
                          TElXMLTextType textType) = 0;
  virtual void InsertStructure(TElXMLDOMNode* parent, TElXMLDOMNode* refChild,
                               TElXMLDOMDocument* document, TElXMLCustomElement* structure) = 0;
  virtual void ResetPath() = 0;
  virtual void EnterNode(TElXMLDOMNode* node) = 0;
  virtual void LeaveNode() = 0;
};

// Base of every structure that reads itself from, and writes itself to, an element.
// `XMLElement` is an observer of the element last read or written (owned by its tree).
// Derived classes that override WriteElement(document, formatter) should add
// `using TElXMLCustomElement::WriteElement;` to keep the one-argument form visible.
class TElXMLCustomElement {
 public:
  virtual ~TElXMLCustomElement() = default;

  TElXMLDOMElement* XMLElement() const { return FXMLElement; }
  void SetXMLElement(TElXMLDOMElement* element) { FXMLElement = element; }

  // Forgets XMLElement; descendants also empty themselves.
  virtual void Reset() { FXMLElement = nullptr; }
  // Reads the structure from `element` (descendants call the base to remember the element).
  virtual void ReadElement(TElXMLDOMElement* element) { FXMLElement = element; }
  // Builds a new, unlinked element for `document`; the caller owns it until it links it.
  virtual std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document,
                                                         TElXMLCustomFormatter* formatter) = 0;
  std::unique_ptr<TElXMLDOMElement> WriteElement(TElXMLDOMDocument* document) {
    return WriteElement(document, nullptr);
  }

 protected:
  TElXMLDOMElement* FXMLElement = nullptr;
};

}  // namespace esocial::engine
