// The design data loader on any text: it never throws or crashes, passes exactly when it
// reports nothing, and every error line is one bounded line of valid UTF-8 (they travel as
// JSON through the console and validate-content).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "data/DesignLoader.h"

namespace {
// A file label, a JSON path of declared fields and indices, a rule and a cut excerpt.
constexpr size_t MAX_ERROR_LINE_BYTES = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DesignContent content;
    std::vector<std::string> errors;
    const bool ok = DesignLoader::LoadText(text, "design.json", content, errors);
    fuzz::Check(ok == errors.empty(), "the loader passes exactly when it reports nothing");
    if (ok) {
        fuzz::Check(content.gameDatabase != nullptr && content.tutorial != nullptr,
                    "a passed file hands out its records");
        fuzz::Check(content.mapObjectLevelLimitation.size() == DesignLoader::ENVIRONMENT_COUNT,
                    "a passed file has one level cap per environment");
        // Opened as a C string under the content folder: no control byte (a NUL ends it early), no way out.
        for (const std::string& name : content.gameDatabase->mapData.map)
            fuzz::Check(
                std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }) &&
                    ("/" + name + "/").find("/../") == std::string::npos && (name.empty() || name.front() != '/'),
                "a map named is a plain path inside the content folder", name);
    }
    fuzz::CheckErrorLines(errors, MAX_ERROR_LINE_BYTES, "a design error is one bounded line of UTF-8");
    return 0;
}
