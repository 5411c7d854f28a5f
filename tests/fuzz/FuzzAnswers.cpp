// The answer readers of the lot tools: the first byte picks the lot-reception or the
// lot-processing answer, the rest is the saved answer file; every row of the tool's answer table
// is looked up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "lottools/common/AnswerReader.h"
#include "lottools/common/LotBindings.h"
#include "lottools/quarlen/Quarlen.h"
#include "lottools/rendalo/Rendalo.h"

using namespace esocial;
using esocial::fuzz::Answered;

namespace {

// One file per process, rewritten for each input.
const std::string& AnswerPath() {
  static const std::string path = [] {
    char name[] = "/tmp/esocial-fuzz-answer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool processing = data[0] & 1;
  const std::string& path = AnswerPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const BindingModule& module = processing ? lottools::processingAnswerModule() : lottools::receptionAnswerModule();
  const auto& table = processing ? lottools::RendaloForm::answerTable() : lottools::QuarlenForm::answerTable();
  Answered([&] {
    binding::EsocialDocument doc = binding::LoadEsocialDocument(module, path);
    const binding::Element message = doc.root.find(module.messageTag);
    for (const lottools::AnswerRow& row : table) {
      std::string value;
      Answered([&] { (void)lottools::answerValue(message, row, value); });
    }
  });
  return 0;
}
