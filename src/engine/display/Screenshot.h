#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels (top row first) as a PNG. Every write, the flush and the close are
// checked: on failure `error` says what went wrong, a partly written file is removed and
// false is returned (also logged).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
