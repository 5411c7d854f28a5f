// The codecs: the first byte picks an encoding, the rest is read as text in it.
//
// Invariants: a position the codec reported, set again, reads the same units again; the text
// read can be written back in the same encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "Stream.h"
#include "XmlCodec.h"
#include "XmlErrors.h"

using namespace esocial::engine;
using esocial::fuzz::Finding;

namespace {

const char* const kEncodings[] = {"utf-8",      "utf-16",       "utf-16be",  "utf-7",    "iso-8859-1",
                                  "windows-1252", "utf-32",     "utf-32be",  "us-ascii", "koi8-r",
                                  "iso-8859-15", "ibm850",      "macintosh", "utf-8",    "utf-16",
                                  "utf-7"};
constexpr size_t kMaxUnits = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string name = kEncodings[data[0] % (sizeof kEncodings / sizeof kEncodings[0])];
  TBcMemoryStream stream{std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
  TBcXMLCodecPtr codec = CreateCodecForStream(stream, name);
  std::vector<std::pair<int64_t, char16_t>> read;  // position before each unit, the unit
  try {
    while (read.size() < kMaxUnits && !codec->EndOfStream()) {
      const int64_t at = codec->GetPosition();
      read.emplace_back(at, codec->ReadChar());
    }
  } catch (const EBcXMLEncodingError&) {
  }
  // Step back to positions it reported (the first ones, a spread, the last ones) and read again.
  for (size_t i = 0; i < read.size(); i += 1 + read.size() / 16) {
    codec->SetPosition(read[i].first);
    for (size_t k = i; k < read.size() && k < i + 8; ++k) {
      char16_t again = 0;
      try {
        again = codec->ReadChar();
      } catch (const EBcXMLEncodingError& e) {
        Finding("position " + std::to_string(read[k].first) + " no longer reads: " + e.Message());
      }
      if (again != read[k].second)
        Finding("position " + std::to_string(read[k].first) + " reads another unit the second time");
    }
  }
  // Writing what was read.
  std::u16string text;
  for (const auto& r : read) text += r.second;
  TBcMemoryStream out;
  TBcXMLCodecPtr writer = CreateCodecForEncoding(name);
  writer->SetStream(&out);
  writer->WriteStart();
  writer->WriteString(text);
  writer->Flush();
  return 0;
}
