// Time against size for a document whose root declares N namespace prefixes and has N children,
// each using its own prefix on its name and on an attribute: reading it, and writing it plain and
// canonically. Look-ups cost the same whatever the ancestors declare, so the time grows linearly
// with N (the fitted complexity is printed at the end of each family).
//
//   engine_namespace_bench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <string>

#include "BcXMLDOM.h"
#include "XmlWriter.h"

namespace {

using namespace esocial::engine;

std::string NamespaceDocument(int n) {
    std::string s = "<r";
    for (int i = 0; i < n; ++i) s += " xmlns:p" + std::to_string(i) + "=\"urn:n" + std::to_string(i) + "\"";
    s += ">";
    for (int i = 0; i < n; ++i) {
        const std::string p = std::string("p").append(std::to_string(i));
        s += "<" + p + ":c " + p + ":a=\"1\"/>";
    }
    return s + "</r>";
}

void BM_ReadNamespaces(benchmark::State& state) {
    const std::string bytes = NamespaceDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TBcXMLDOMDocument doc;
        doc.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(doc.DocumentElement());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteNamespaces(benchmark::State& state, TBcXMLCanonicalizationMethod mode) {
    TBcXMLDOMDocument doc;
    doc.LoadFromBytes(NamespaceDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        TBcMemoryStream out;
        SaveToStream(&doc, out, mode, u"utf-8");
        benchmark::DoNotOptimize(out.Data().size());
    }
    state.SetComplexityN(state.range(0));
}

constexpr int kFrom = 12500;
constexpr int kTo = 100000;

BENCHMARK(BM_ReadNamespaces)->RangeMultiplier(2)->Range(kFrom, kTo)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_WriteNamespaces, plain, xcmNone)
    ->RangeMultiplier(2)->Range(kFrom, kTo)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_WriteNamespaces, canonical, xcmCanon)
    ->RangeMultiplier(2)->Range(kFrom, kTo)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_WriteNamespaces, exclusive, xcmExclCanon)
    ->RangeMultiplier(2)->Range(kFrom, kTo)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
