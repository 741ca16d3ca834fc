// Reading and checking content/design.json, as every start does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/DesignLoader.h"

namespace {

// Times reading, parsing and checking design.json from disk, with a new DesignContent and error
// list each pass so that nothing carries over from the pass before; a failed load reports an
// error.
void BM_LoadAndValidateDesignJson(benchmark::State& state) {
    const std::string path = HOLDOUT_SOURCE_DIR "/content/design.json";
    for (auto _ : state) {
        DesignContent content;
        std::vector<std::string> errors;
        if (!DesignLoader::LoadFile(path, content, errors)) state.SkipWithError("design.json does not load");
        benchmark::DoNotOptimize(content.gameDatabase.get());
    }
}
BENCHMARK(BM_LoadAndValidateDesignJson)->Unit(benchmark::kMicrosecond);

}  // namespace
