// Time against size for reading a service answer (the node inside the result element, written
// as a standalone element) when every element of the answer declares a namespace of its own.
// The time grows linearly with N (the fitted complexity is printed at the end of the family).
//
//   castrel_answer_bench [benchmark flags...]
#include <benchmark/benchmark.h>

#include <string>

#include "Services.h"

namespace {

std::string AnswerWithDeclarations(int n) {
    std::string node = "<a:eSocial xmlns:a=\"urn:r\">";
    for (int i = 0; i < n; ++i) {
        const std::string p = "p" + std::to_string(i);
        node += "<" + p + ":x xmlns:" + p + "=\"urn:ns:" + std::to_string(i) + "\"><b:y/></" + p + ":x>";
    }
    node += "</a:eSocial>";
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:b=\"urn:b\"><s:Body>"
           "<EnviarLoteEventosResponse><EnviarLoteEventosResult>" +
           node + "</EnviarLoteEventosResult></EnviarLoteEventosResponse></s:Body></s:Envelope>";
}

void BM_ReadAnswerDeclarations(benchmark::State& state) {
    esocial::http::PostResponse response;
    response.status = 200;
    response.body = AnswerWithDeclarations(static_cast<int>(state.range(0)));
    const auto& send = castrel::service(castrel::Operation::Send, castrel::Environment::Production);
    for (auto _ : state) benchmark::DoNotOptimize(castrel::readAnswer(send, response));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * response.body.size()));
}
BENCHMARK(BM_ReadAnswerDeclarations)->RangeMultiplier(2)->Range(6250, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
