#pragma once
// Content files as JSON text for the loaders: parsed with the place of the first error,
// nesting bounded before the parser sees it, and offending values quoted cut to a few
// dozen bytes of valid UTF-8 (error lines travel as JSON text through the console).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonText {
public:
    using Json = nlohmann::json;

    // Bytes of an offending value, key or token quoted in an error line before "...".
    static constexpr size_t EXCERPT_BYTES = 40;

    // A few dozen bytes of raw text, with "..." when there was more.
    static std::string Excerpt(std::string_view text);
    // The value as it would be written, cut to a few dozen bytes.
    static std::string Shown(const Json& j);
    // The whole text with bytes that are not UTF-8 written as \xNN (file names in error lines).
    static std::string Printable(std::string_view text);

    // Parses `text` into `root`. On failure `error` is "<file>:<line>:<column>: ..." (nested
    // deeper than `maxNesting` lists and objects, or not valid JSON) and root is untouched.
    static bool Parse(std::string_view text, const std::string& file, int maxNesting, Json& root, std::string& error);

    // Reads the whole file at `path`. A directory, a missing file or one past `maxBytes` fail
    // with `error` naming the path; `noun` ("design data file") and `expected` (what should be
    // there) complete the line.
    static bool ReadFile(const std::string& path, size_t maxBytes, const std::string& noun, const std::string& expected,
                         std::string& text, std::string& error);
};
