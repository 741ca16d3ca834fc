#pragma once
// What every harness checks besides the sanitizers: a broken promise of the reader aborts with
// the promise named, so libFuzzer keeps the input that broke it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Aborts naming `promise` (and `detail`, cut) unless `holds`.
void Check(bool holds, const char* promise, std::string_view detail = {});
// Error lines travel as JSON text: valid UTF-8, one line, at most `maxBytes`.
void CheckErrorLine(std::string_view line, size_t maxBytes, const char* where);
void CheckErrorLines(const std::vector<std::string>& lines, size_t maxBytes, const char* where);
// Silences the developer log once (the readers log what they refuse; printing it would
// cost most of the time).
void QuietLog();

}  // namespace fuzz
