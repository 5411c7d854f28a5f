// Small file and text routines shared by the signing library and the certificate dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace belcora::common {

// Writes every byte to `fd` (retrying after interruptions); false on a write error.
bool writeAll(int fd, std::string_view bytes);

// Replaces the contents of `path` whole or not at all: writes a new file in the same folder,
// flushes it and renames it over `path`. The new file keeps the old file's permission bits, or
// gets `newFileMode` when there was no file. A symbolic link is followed: its target is
// replaced. Throws std::runtime_error; on failure the old file is untouched.
void replaceFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode);

// Room for `size` bytes in `buffer`. A large buffer asks for huge pages, so that filling it
// costs the system one page fault every 2 MB instead of one every 4 KB.
void reserveLarge(std::string& buffer, std::size_t size);
// The same hint for `size` bytes at `data`, not yet written (a hint only: nothing changes when
// the system has no huge pages to give).
void adviseHugePages(void* data, std::size_t size);

// Decimal text to a 32-bit signed integer: leading blanks and one sign allowed, at least one
// digit, nothing after the digits. False when the text does not convert.
bool parseInt32(std::string_view text, int& value);

}  // namespace belcora::common
