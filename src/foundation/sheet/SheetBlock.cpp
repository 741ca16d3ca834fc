#include "foundation/sheet/SheetBlock.h"

#include <algorithm>
#include <charconv>

#include <glm/common.hpp>

#include "engine/base/Log.h"

namespace Plugins::Ubrix::FetchGoogleSheet {

SheetBlock& SheetBlock::ToValidBlock() {
    const glm::ivec2 lo = glm::min(start, end);
    const glm::ivec2 hi = glm::max(start, end);
    start = lo;
    end = hi;
    return *this;
}

std::string SheetBlock::ToString() const {
    auto pair = [](glm::ivec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; };
    return "start = " + pair(start) + " | end = " + pair(end);
}

SheetBlock SheetBlockExtension::ToSheetBlock(std::string_view range) {
    SheetBlock block;
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
        block.start = block.end = ToCellCoordinate(range);
    } else if (range.find(':', colon + 1) == std::string_view::npos) {
        block.start = ToCellCoordinate(range.substr(0, colon));
        block.end = ToCellCoordinate(range.substr(colon + 1));
    }
    return block;
}

// The pattern "(^[A-Z]+)|([0-9]+$)" matches at most twice: the leading capitals and
// the trailing digits. Exactly two matches make a cell reference.
glm::ivec2 SheetBlockExtension::ToCellCoordinate(std::string_view cell) {
    size_t letters = 0;
    while (letters < cell.size() && cell[letters] >= 'A' && cell[letters] <= 'Z') ++letters;
    size_t digitsStart = cell.size();
    while (digitsStart > letters && cell[digitsStart - 1] >= '0' && cell[digitsStart - 1] <= '9') --digitsStart;
    const bool hasDigits = digitsStart < cell.size();
    if (letters == 0 || !hasDigits) {
        engine::Log::Error("Invalid cell reference");
        return {0, 0};
    }
    int row = 0;
    const std::string_view digits = cell.substr(digitsStart);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (parsed.ec != std::errc{}) {
        engine::Log::Error("Invalid cell reference");
        return {0, 0};
    }
    return {ColA1ToIndex(cell.substr(0, letters)), row - 1};
}

int SheetBlockExtension::ColA1ToIndex(std::string_view letters) {
    if (letters.size() == 1) return letters[0] - 65;
    if (letters.size() == 2) return letters[0] * 26 + letters[1] - 1729;
    engine::Log::Error("Expected column label.");
    return -1;
}

int SheetBlockExtension::RowA1ToIndex(std::string_view digits) {
    int row = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), row);
    return row - 1;
}

}  // namespace Plugins::Ubrix::FetchGoogleSheet
