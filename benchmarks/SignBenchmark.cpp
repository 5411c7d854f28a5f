// Speed of the signing path: parse, canonicalise, and the whole signature, for a 3 KB event
// and documents of 5 MB and 50 MB (the last shows whether time grows in step with size).
//
//   belcora_bench [--write-inputs DIR] [benchmark flags...]
// --write-inputs writes the 3 KB and 5 MB documents as DIR/evento-3k.xml and DIR/documento-5m.xml
// (to time other tools on the same files) and runs nothing. The comparison with libxml2 + xmlsec
// and the library's public calls is sign_compare (scripts/bench-sign.sh).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSigner.h"
#include "BcXMLDOM.h"
#include "XmlSupport.h"
#include "XmlWriter.h"

namespace {

using namespace esocial::engine;

const std::string& document(std::size_t size) {
    static std::map<std::size_t, std::string> made;
    auto it = made.find(size);
    if (it == made.end()) it = made.emplace(size, belcora::bench::makeEvent(size)).first;
    return it->second;
}

void BM_Parse(benchmark::State& state) {
    const std::string& bytes = document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TBcXMLDOMDocument doc;
        doc.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(doc.DocumentElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Canonicalize(benchmark::State& state) {
    const std::string& bytes = document(static_cast<std::size_t>(state.range(0)));
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(bytes);
    for (auto _ : state) {
        const std::string canonical = ToUtf8(GetXML(doc.DocumentElement(), xcmCanon));
        benchmark::DoNotOptimize(canonical.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Parse, sign with the system's signature profile, write: the engine's part of a signing call
// (without the certificate store, the key and the call's check of what it wrote).
void BM_Sign(benchmark::State& state) {
    const std::string& bytes = document(static_cast<std::size_t>(state.range(0)));
    belcora::bench::BenchSigner signer;
    for (auto _ : state) {
        const std::string signedBytes = signer.sign(bytes);
        benchmark::DoNotOptimize(signedBytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

constexpr int64_t kSmall = static_cast<int64_t>(belcora::bench::kSmallEvent);
constexpr int64_t kLarge = static_cast<int64_t>(belcora::bench::kLargeDocument);
constexpr int64_t kHuge = 50 << 20;

BENCHMARK(BM_Parse)->Arg(kSmall)->Arg(kLarge)->Arg(kHuge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canonicalize)->Arg(kSmall)->Arg(kLarge)->Arg(kHuge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sign)->Arg(kSmall)->Arg(kLarge)->Arg(kHuge)->Unit(benchmark::kMillisecond);

bool writeInputs(const std::string& folder) {
    for (auto [name, size] : {std::pair{"evento-3k.xml", belcora::bench::kSmallEvent},
                              std::pair{"documento-5m.xml", belcora::bench::kLargeDocument}}) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << document(size);
        if (!out) {
            std::cerr << "cannot write " << folder << "/" << name << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-inputs") == 0) return writeInputs(argv[i + 1]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
