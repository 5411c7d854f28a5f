// The namespace bindings in force while a tree is walked, with look-ups that do not depend on
// how many declarations the ancestors hold.
//
// Each prefix keeps the chain of the URIs it was bound to, innermost last; entering an element
// pushes what it declares, leaving it pops them. A look-up is one hash probe, so reading or
// writing an element costs no more than its own attributes, whatever stands above it.
// Declarations are read the way TBcXMLDOMElement::LookupNamespaceURI reads them: an attribute
// with the prefix "xmlns" (its local name is the declared prefix, empty for the default
// namespace) or an unprefixed attribute named "xmlns:<prefix>"; on one element the first
// declaration of a prefix counts.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "BcXMLDOM.h"

namespace esocial::engine {

class TBcXMLNamespaceScope {
 public:
  // The prefix `attr` declares, or false when it declares none.
  static bool DeclaredPrefix(const TBcXMLDOMAttr* attr, std::u16string& prefix);

  // Enters every element from the top of the tree down to `node` (nothing for none or a
  // document), so that look-ups answer as they would at `node`.
  void EnterAncestry(const TBcXMLDOMNode* node);
  // Opens a level with the declarations of `element`.
  void Enter(const TBcXMLDOMElement* element);
  // Binds `prefix` on the innermost level (replacing what that level bound it to).
  void Declare(const std::u16string& prefix, const std::u16string& uri);
  // Closes the innermost level.
  void Leave();
  std::size_t Depth() const { return FLevels.size(); }

  // The URI bound to `prefix` on the innermost level that binds it, or none.
  const std::u16string* Find(const std::u16string& prefix) const;
  // The same, on levels outside the innermost one.
  const std::u16string* FindOutside(const std::u16string& prefix) const;
  // As LookupNamespaceURI: the bound URI, the XML namespace for an unbound "xml", else "".
  std::u16string Lookup(const std::u16string& prefix) const;

 private:
  struct Binding {
    std::size_t Level;
    std::u16string URI;
  };
  std::unordered_map<std::u16string, std::vector<Binding>> FChains;
  std::vector<std::vector<std::u16string>> FLevels;  // the prefixes each level bound
};

// Walks `root` and every element below it in document order without recursion: `enter(e)`
// returns whether to go into e's children; `leave(e)` follows for every element entered, after
// its children. The callbacks must not add or remove nodes (names and attributes may change).
template <class Enter, class Leave>
void WalkElements(TBcXMLDOMElement* root, Enter enter, Leave leave) {
  auto firstElement = [](TBcXMLDOMNode* n) {
    while (n && n->NodeType() != ntElement) n = n->NextSibling();
    return static_cast<TBcXMLDOMElement*>(n);
  };
  TBcXMLDOMElement* e = root;
  while (e) {
    TBcXMLDOMElement* child = enter(e) ? firstElement(e->FirstChildNode()) : nullptr;
    if (child) {
      e = child;
      continue;
    }
    // Leave finished elements until one has a later element sibling.
    for (;;) {
      leave(e);
      if (e == root) return;
      if (TBcXMLDOMElement* next = firstElement(e->NextSibling())) {
        e = next;
        break;
      }
      e = static_cast<TBcXMLDOMElement*>(e->ParentNode());
    }
  }
}

// Every element of the subtree of `root`, parents first.
template <class Visit>
void WalkElements(TBcXMLDOMElement* root, Visit visit) {
  WalkElements(
      root, [&](TBcXMLDOMElement* e) { visit(e); return true; }, [](TBcXMLDOMElement*) {});
}

// Calls `visit(element, scope)` for `root` and every element below it in document order,
// without recursion; `scope` holds the bindings in force at the element (its own included).
// `visit` returns whether to go into the element's children. It may add declarations to the
// element it is given (telling the scope) and may change names below it, but must not add or
// remove nodes.
template <class Visit>
void ForEachElementInScope(TBcXMLDOMElement* root, TBcXMLNamespaceScope& scope, Visit visit) {
  WalkElements(
      root,
      [&](TBcXMLDOMElement* e) {
        scope.Enter(e);
        return visit(e, scope);
      },
      [&](TBcXMLDOMElement*) { scope.Leave(); });
}

}  // namespace esocial::engine
