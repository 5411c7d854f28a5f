// The documents the signing benchmarks measure: eSocial events of a chosen size in two shapes,
// made in memory so the benchmarks need no files.
#pragma once

#include <cstddef>
#include <string>

namespace belcora::bench {

enum class Shape {
    Ascii,     // elements and ASCII text only, a comment in each group
    Accented,  // attributes on the repeated groups and accented (multi-byte UTF-8) text
};

// An eSocial event (root eSocial, event element with an Id attribute) of at least `bytes`
// bytes, UTF-8 with an XML declaration, grown by repeating one group of payroll items.
std::string makeEvent(std::size_t bytes, Shape shape = Shape::Ascii);

inline constexpr std::size_t kSmallEvent = 3 * 1024;
inline constexpr std::size_t kLargeDocument = 5 * 1024 * 1024;

}  // namespace belcora::bench
