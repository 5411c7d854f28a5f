// A buffer a thread keeps between one document and the next: what is read or written one document
// after another then goes into memory already touched, instead of a fresh buffer grown each time
// (which makes the C library move the top of its heap and the system clear the pages anew).
#pragma once

#include <cstddef>

namespace esocial::engine {

// Swaps the kept buffer into `buffer` (empty, its memory kept).
template <class Buffer>
void TakeSpare(Buffer& buffer, Buffer& spare) {
  buffer.swap(spare);
  buffer.clear();
}

// Keeps `buffer`'s memory in `spare` when it is larger than what is kept already and holds at
// most `maxElements`.
template <class Buffer>
void KeepSpare(Buffer& buffer, Buffer& spare, std::size_t maxElements) {
  if (buffer.capacity() <= maxElements && buffer.capacity() > spare.capacity()) {
    buffer.clear();
    buffer.swap(spare);
  }
}

}  // namespace esocial::engine
