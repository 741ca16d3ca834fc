/*
 * Fills numbered placeholders in one left-to-right pass, using arguments already turned into text,
 * so braces inside an argument are copied and never expanded.
 */
#include "engine/base/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::detail {

std::string ToText(int64_t v) { return std::to_string(v); }
std::string ToText(uint64_t v) { return std::to_string(v); }

std::string ToText(double v) {
    // Whole values below 1e15 print without a point or exponent, so 3.0 gives "3"; the range check
    // also keeps the integer cast defined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", v);
    return buffer;
}

std::string FormatArgs(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            const size_t close = pattern.find('}', i);
            size_t index = 0;
            const char* first = pattern.data() + i + 1;
            const char* last = close == std::string_view::npos ? first : pattern.data() + close;
            auto [ptr, ec] = std::from_chars(first, last, index);
            // The digits must run right up to the closing brace: "{0}" with one argument is
            // replaced, while "{0:x}", "{}" and "{1}" keep their brace and the scan goes on from
            // the next character.
            if (close == std::string_view::npos || ec != std::errc() || ptr != last || index >= count) {
                out += c;  // not a placeholder we can fill: keep it as written
            } else {
                out += args[index];
                i = close;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine::detail
