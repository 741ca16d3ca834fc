// Reading and checking the map layouts, as every start does after design.json; and the
// largest floor a layout may have, where the walking check's grid is biggest.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DesignLoader.h"
#include "data/MapLayout.h"

namespace {

// Times two ways into the layout checks: the whole content directory read from disk, and one
// layout checked from text already in memory. The second builds its oversized layout before timing
// starts, so its figure leaves out the file reads and the JSON edit and covers LoadText on the
// same string each pass.
const std::string CONTENT = HOLDOUT_SOURCE_DIR "/content";

void BM_LoadAndValidateContentDirectory(benchmark::State& state) {
    for (auto _ : state) {
        DesignContent content;
        std::vector<std::string> errors;
        if (!DesignLoader::LoadDirectory(CONTENT, content, errors)) state.SkipWithError("the content does not load");
        benchmark::DoNotOptimize(content.mapLayouts.data());
    }
}
BENCHMARK(BM_LoadAndValidateContentDirectory)->Unit(benchmark::kMicrosecond);

void BM_ValidateLayoutOnTheLargestFloor(benchmark::State& state) {
    DesignContent design;
    std::vector<std::string> errors;
    if (!DesignLoader::LoadFile(CONTENT + "/design.json", design, errors)) {
        state.SkipWithError("design.json does not load");
        return;
    }
    std::ifstream in(CONTENT + "/maps/env0.json");
    std::ostringstream s;
    s << in.rdbuf();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(s.str());
    const double edge = MapLayout::MAX_COORDINATE;
    // One square replaces the floor, reaching MAX_COORDINATE from the origin both ways on each
    // axis, so its side is twice that; the rest of env0 stays, as the result must still meet
    // environment 0's expectation.
    j["floor"] = {{{"min", {-edge, -edge}}, {"max", {edge, edge}}}};
    const std::string text = j.dump();
    const MapLayoutExpectation expected = MapLayout::ExpectationFor(design, 0);
    for (auto _ : state) {
        errors.clear();
        auto layout = MapLayout::LoadText(text, "env0.json", expected, errors);
        if (!layout) state.SkipWithError("the layout does not pass");
        benchmark::DoNotOptimize(layout.get());
    }
}
BENCHMARK(BM_ValidateLayoutOnTheLargestFloor)->Unit(benchmark::kMillisecond);

}  // namespace
