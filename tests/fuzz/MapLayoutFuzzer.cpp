// The map layout reader and its checks on any text, against what the shipped design data
// expects of each environment: nothing crashes or hangs (the reach walk's grid included), a
// layout is handed out exactly when no rule is broken, and the error lines are bounded in
// number and length and valid UTF-8.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "data/DesignLoader.h"
#include "data/MapLayout.h"

namespace {

constexpr size_t MAX_ERROR_LINE_BYTES = 1024;

constexpr int ENVIRONMENTS = 3;
const char* const FILES[ENVIRONMENTS] = {"maps/env0.json", "maps/env1.json", "maps/env2.json"};

const MapLayoutExpectation& Expected(int environment) {
    static const std::vector<MapLayoutExpectation> expected = [] {
        DesignContent design;
        std::vector<std::string> errors;
        if (!DesignLoader::LoadFile(std::string(HOLDOUT_SOURCE_DIR) + "/content/design.json", design, errors)) {
            std::fprintf(stderr, "the shipped design data does not load: %s\n",
                         errors.empty() ? "" : errors.front().c_str());
            std::abort();
        }
        std::vector<MapLayoutExpectation> all;
        for (int e = 0; e < ENVIRONMENTS; ++e) all.push_back(MapLayout::ExpectationFor(design, e));
        return all;
    }();
    return expected[static_cast<size_t>(environment)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int e = 0; e < ENVIRONMENTS; ++e) {
        std::vector<std::string> errors;
        const std::unique_ptr<MapLayoutData> layout = MapLayout::LoadText(text, FILES[e], Expected(e), errors);
        fuzz::Check((layout != nullptr) == errors.empty(), "a layout is handed out exactly when nothing is reported");
        fuzz::Check(errors.size() <= MapLayout::MAX_ERROR_LINES + 1, "a file reports a bounded number of lines");
        fuzz::CheckErrorLines(errors, MAX_ERROR_LINE_BYTES, "a map error is one bounded line of UTF-8");
    }
    return 0;
}
