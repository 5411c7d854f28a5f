// The documents the signing benchmarks measure: an eSocial event of about 3 KB and a document
// of about 5 MB of the same shape, made in memory so the benchmark needs no files.
#pragma once

#include <cstddef>
#include <string>

namespace belcora::bench {

// An eSocial event (root eSocial, event element with an Id attribute) of at least `bytes`
// bytes, UTF-8 with an XML declaration, grown by repeating one group of payroll items.
std::string makeEvent(std::size_t bytes);

inline constexpr std::size_t kSmallEvent = 3 * 1024;
inline constexpr std::size_t kLargeDocument = 5 * 1024 * 1024;

}  // namespace belcora::bench
