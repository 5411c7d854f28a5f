// Every bound the engine puts on a document, in one place.
//
// Documents come from outside (event files, answers, signed documents to verify), so reading,
// writing and canonicalising must end in bounded time, memory and stack whatever the input
// holds. A document that goes past one of these bounds is refused with a clear error; nothing is
// cut short silently. The README lists the values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace esocial::engine {

// Element nesting. The parser refuses deeper documents and the writer refuses deeper trees (so
// what one writes the other reads back). Walks over the tree keep their own stacks on the heap;
// the few that still recurse per level stay well inside a 256 KB thread stack at this depth.
// libxml2 uses the same default.
inline constexpr std::size_t kMaxElementDepth = 256;

// Nested groups of a content model in an element declaration of the internal subset.
inline constexpr std::size_t kMaxContentModelDepth = 256;

// Attributes (namespace declarations included) on one element.
inline constexpr std::size_t kMaxAttributesPerElement = 262144;

// Length of one name (element, attribute, entity, target), in UTF-16 units. As libxml2.
inline constexpr std::size_t kMaxNameLength = 50000;

// Entity expansion. Every reference to a declared entity costs its replacement text (with its
// own references expanded) plus a fixed cost; the sum over a document may reach the fixed budget
// or, for larger inputs, the ratio times the input read so far, whichever is more (the rule
// libxml2 applies). One reference may stand for at most kMaxEntityReferenceExpansion units, one
// attribute value for at most kMaxAttributeValueExpansion, and entities may nest at most
// kMaxEntityNesting deep.
inline constexpr std::uint64_t kEntityExpansionFixedBudget = 1000000;
inline constexpr std::uint64_t kEntityExpansionRatio = 5;
inline constexpr std::uint64_t kEntityReferenceCost = 20;
inline constexpr std::uint64_t kMaxEntityReferenceExpansion = 1u << 20;
inline constexpr std::uint64_t kMaxAttributeValueExpansion = 1u << 20;
inline constexpr std::size_t kMaxEntityNesting = 40;

// The expansion a document read from `inputUnits` characters may reach in total.
constexpr std::uint64_t EntityExpansionBudget(std::uint64_t inputUnits) {
  const std::uint64_t byRatio = inputUnits * kEntityExpansionRatio;
  return byRatio > kEntityExpansionFixedBudget ? byRatio : kEntityExpansionFixedBudget;
}

}  // namespace esocial::engine
