/*
 * Turns a broken promise into a message on stderr and an abort, with the error-line helpers
 * running their tests through Check one after another, so the first that fails is the one named.
 */
#include "FuzzCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace fuzz {

void Check(bool holds, const char* promise, std::string_view detail) {
    if (holds) return;
    constexpr size_t SHOWN = 300;
    // The precision bounds the read, so a detail needs no closing NUL; 301 bytes print as 300 and
    // an ellipsis.
    std::fprintf(stderr, "broken promise: %s\n%.*s%s\n", promise, static_cast<int>(std::min(detail.size(), SHOWN)),
                 detail.data(), detail.size() > SHOWN ? "..." : "");
    std::abort();
}

void CheckErrorLine(std::string_view line, size_t maxBytes, const char* where) {
    Check(!line.empty(), where, "an empty error line");
    Check(line.size() <= maxBytes, where, line);
    Check(line.find('\n') == std::string_view::npos, where, line);
    bool utf8 = true;
    // With its default settings dump throws on invalid UTF-8, so writing the line out is the test.
    try {
        (void)nlohmann::json(std::string(line)).dump();
    } catch (const nlohmann::json::exception&) {
        utf8 = false;
    }
    Check(utf8, where, line);
}

void CheckErrorLines(const std::vector<std::string>& lines, size_t maxBytes, const char* where) {
    for (const std::string& line : lines) CheckErrorLine(line, maxBytes, where);
}

void QuietLog() {
    static const bool once = [] {
        engine::Log::SetEnabled(false);
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
