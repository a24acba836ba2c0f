// Cost of reading one posted session document on a request thread (parse, check every member, keep
// the compact text): the part of a post that runs in parallel, before the store's single writer.
#include "server/document/SessionDocument.h"
#include "server/load/LoadRun.h"

#include <benchmark/benchmark.h>

namespace {

void ReadSessionDocument(benchmark::State& state) {
    const std::string body = Kestrune::Server::LoadDocument("kestrune-load", "0b8e7d6a-1c2f-4a3b-9c8d-7e6f5a4b3c2d",
                                                            int(state.range(0)), 7);
    Kestrune::Server::DocumentLimits limits;
    for (auto _ : state) {
        Kestrune::Server::SessionRecord record;
        Kestrune::Server::DocumentError error;
        if (!Kestrune::Server::ReadSessionDocument(body, limits, record, error)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(ReadSessionDocument)->Arg(1)->Arg(5)->Arg(50);

}  // namespace
