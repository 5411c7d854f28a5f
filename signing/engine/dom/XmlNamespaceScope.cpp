/*
 * Records namespace bindings level by level so that they can be undone in order. Enter and Declare
 * push a binding onto the prefix's chain and note the prefix in the current level's list; Leave
 * pops exactly what that list names. Between calls no chain is empty, which lets Find take the
 * last entry without a check. Each level opened needs its own Leave.
 */
#include "XmlNamespaceScope.h"

namespace esocial::engine {

bool TBcXMLNamespaceScope::DeclaredPrefix(const TBcXMLDOMAttr* attr, std::u16string& prefix) {
  static constexpr std::u16string_view kPlain = u"xmlns:";
  if (attr->Prefix() == u"xmlns") {
    prefix = attr->LocalName();
    return true;
  }
  if (attr->Prefix().empty() && attr->LocalName().starts_with(kPlain)) {
    prefix = attr->LocalName().substr(kPlain.size());
    return true;
  }
  return false;
}

void TBcXMLNamespaceScope::EnterAncestry(const TBcXMLDOMNode* node) {
  std::vector<const TBcXMLDOMElement*> chain;
  for (const TBcXMLDOMNode* n = node; n && n->NodeType() == ntElement; n = n->ParentNode())
    chain.push_back(static_cast<const TBcXMLDOMElement*>(n));
  // Outermost first, so that inner bindings end up last in their chains. Each ancestor opens a
  // level of its own.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Enter(*it);
}

void TBcXMLNamespaceScope::Enter(const TBcXMLDOMElement* element) {
  FLevels.emplace_back();
  const std::size_t level = FLevels.size();
  const TBcXMLDOMNamedNodeMap* map = element->Attributes();
  std::u16string prefix;
  for (int i = 0; i < map->Count(); ++i) {
    const TBcXMLDOMAttr* a = map->Item(i);
    if (!DeclaredPrefix(a, prefix)) continue;
    std::vector<Binding>& chain = FChains[prefix];
    // Skipping also keeps the prefix listed once for this level, so Leave pops one binding for it,
    // not two.
    if (!chain.empty() && chain.back().Level == level) continue;  // the first one counts
    chain.push_back({level, a->GetNodeValue()});
    FLevels.back().push_back(prefix);
  }
}

void TBcXMLNamespaceScope::Declare(const std::u16string& prefix, const std::u16string& uri) {
  // With no level open, this one becomes level 1 and stays until a Leave.
  if (FLevels.empty()) FLevels.emplace_back();
  const std::size_t level = FLevels.size();
  std::vector<Binding>& chain = FChains[prefix];
  if (!chain.empty() && chain.back().Level == level) {
    chain.back().URI = uri;
    return;
  }
  chain.push_back({level, uri});
  FLevels.back().push_back(prefix);
}

void TBcXMLNamespaceScope::Leave() {
  if (FLevels.empty()) return;
  for (const std::u16string& prefix : FLevels.back()) {
    // The prefix is found for certain: this level listed it when it pushed the binding.
    auto it = FChains.find(prefix);
    it->second.pop_back();
    if (it->second.empty()) FChains.erase(it);
  }
  FLevels.pop_back();
}

const std::u16string* TBcXMLNamespaceScope::Find(const std::u16string& prefix) const {
  auto it = FChains.find(prefix);
  return it == FChains.end() ? nullptr : &it->second.back().URI;
}

const std::u16string* TBcXMLNamespaceScope::FindOutside(const std::u16string& prefix) const {
  auto it = FChains.find(prefix);
  if (it == FChains.end()) return nullptr;
  const std::vector<Binding>& chain = it->second;
  // Levels rise strictly along a chain, so at most its last entry belongs to the innermost level.
  // With bindings at levels 1 and 3 and a depth of 3, level 1 answers.
  const std::size_t inner = FLevels.size();
  for (auto b = chain.rbegin(); b != chain.rend(); ++b)
    if (b->Level < inner) return &b->URI;
  return nullptr;
}

std::u16string TBcXMLNamespaceScope::Lookup(const std::u16string& prefix) const {
  if (const std::u16string* uri = Find(prefix)) return *uri;
  if (prefix == u"xml") return std::u16string(kXMLNamespace);
  return std::u16string();
}

}  // namespace esocial::engine
