// Digest speed of the update's own SHA-256, fed in the pieces a transfer
// delivers: what checking the largest file the update accepts (64 MiB)
// costs on top of receiving it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "update/sha256.h"

static void Sha256Pieces(benchmark::State& state) {
    const std::string data(std::size_t(state.range(0)), 'z');
    for (auto _ : state) {
        Sha256 sha;
        // libcurl hands the body over in pieces of up to 16 KiB.
        for (std::size_t at = 0; at < data.size(); at += 16384)
            sha.Add(data.data() + at, std::min<std::size_t>(16384, data.size() - at));
        benchmark::DoNotOptimize(sha.HexDigest());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Sha256Pieces)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
