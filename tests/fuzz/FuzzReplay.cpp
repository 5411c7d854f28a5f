// Replays saved inputs through a fuzz target with the ordinary build: every file named on the
// command line, or found in a folder named there, is given to LLVMFuzzerTestOneInput once, on a
// thread with a small stack (host programs often run the engine on such threads). A broken
// invariant aborts; the slowest input and the peak memory are printed.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/SmallStack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (!esocial::testsupport::kAddressSanitizer) {
    // A regression that lets an input grow without bound fails here instead of taking the machine.
    rlimit limit{2048ull << 20, 2048ull << 20};
    setrlimit(RLIMIT_AS, &limit);
  }
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(p);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  double slowest = 0;
  std::string slowestName;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", file.c_str());
    const auto start = std::chrono::steady_clock::now();
    if (!esocial::testsupport::RunOnSmallStack(
            [&] { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); })) {
      std::fprintf(stderr, "cannot start a thread\n");
      return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowest) {
      slowest = ms;
      slowestName = file.filename().string();
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%zu inputs; slowest %.1f ms (%s); peak memory %ld MB\n", files.size(), slowest, slowestName.c_str(),
              usage.ru_maxrss / 1024);
  return 0;
}
