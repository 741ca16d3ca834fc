/*
 * Turns A1 text into zero-based corners by two separate readings. ToSheetBlock uses
 * ToCellCoordinate, which logs a bad cell and yields (0, 0); TryToSheetBlock uses TryToCell and
 * reports through its result and an error text. Both take the column from ColA1ToIndex and
 * subtract one from the row. Neither orders the corners: "C9:A1" keeps its start at (2, 8) until
 * ToValidBlock is called.
 */
#include "foundation/sheet/SheetBlock.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <glm/common.hpp>

#include "engine/base/Log.h"

namespace Plugins::Ubrix::FetchGoogleSheet {

SheetBlock& SheetBlock::ToValidBlock() {
    // Each axis is ordered by itself, so the corners may be new points: (3, 1) and (0, 5) become
    // (0, 1) and (3, 5). Both results are computed before either field is overwritten.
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
    // A second colon matches neither branch below and leaves both corners at (0, 0), with nothing
    // logged.
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
        block.start = block.end = ToCellCoordinate(range);
    } else if (range.find(':', colon + 1) == std::string_view::npos) {
        block.start = ToCellCoordinate(range.substr(0, colon));
        block.end = ToCellCoordinate(range.substr(colon + 1));
    }
    return block;
}

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One cell of a typed range; `error` says what is wrong with it.
bool TryToCell(std::string_view cell, glm::ivec2& out, std::string& error) {
    size_t letters = 0;
    while (letters < cell.size() && IsCapital(cell[letters])) ++letters;
    size_t digits = letters;
    while (digits < cell.size() && IsDigit(cell[digits])) ++digits;
    // The last test rejects anything after the digits: "B3x" stops at 2 of 3 characters. An empty
    // cell fails the first.
    if (letters == 0 || digits == letters || digits != cell.size()) {
        error = "'" + std::string(cell) + "' is not a cell: capital column letters then a row number, e.g. B3";
        return false;
    }
    // Checked before ColA1ToIndex is reached, which would log and return -1 for three letters.
    if (letters > 2) {
        error = "'" + std::string(cell) + "': columns go from A to ZZ";
        return false;
    }
    int row = 0;
    const auto parsed = std::from_chars(cell.data() + letters, cell.data() + digits, row);
    // from_chars reports a number too large for int through ec; the second test turns away "A0".
    if (parsed.ec != std::errc{} || row < 1) {
        error = "'" + std::string(cell) + "': rows go from 1 to " + std::to_string(std::numeric_limits<int>::max());
        return false;
    }
    out = {SheetBlockExtension::ColA1ToIndex(cell.substr(0, letters)), row - 1};
    return true;
}

}  // namespace

bool SheetBlockExtension::TryToSheetBlock(std::string_view range, SheetBlock& out, std::string& error) {
    const size_t colon = range.find(':');
    if (colon != std::string_view::npos && range.find(':', colon + 1) != std::string_view::npos) {
        error = "range '" + std::string(range) + "' has more than one ':'";
        return false;
    }
    SheetBlock block;
    std::string why;
    // Stops at the first bad cell, so the message describes that one.
    const bool ok = colon == std::string_view::npos ? TryToCell(range, block.start, why)
                                                    : TryToCell(range.substr(0, colon), block.start, why) &&
                                                          TryToCell(range.substr(colon + 1), block.end, why);
    if (!ok) {
        error = "range '" + std::string(range) + "': " + why;
        return false;
    }
    if (colon == std::string_view::npos) block.end = block.start;
    out = block;
    return true;
}

// The pattern "(^[A-Z]+)|([0-9]+$)" matches at most twice: the leading capitals and
// the trailing digits. Exactly two matches make a cell reference.
glm::ivec2 SheetBlockExtension::ToCellCoordinate(std::string_view cell) {
    size_t letters = 0;
    while (letters < cell.size() && cell[letters] >= 'A' && cell[letters] <= 'Z') ++letters;
    // Scans back from the end and never into the letters. Characters between the two runs are
    // passed over, so "B-3" reads as B3.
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

// Expects capitals and does not check for them; the callers here cut out just the leading A to Z
// run.
int SheetBlockExtension::ColA1ToIndex(std::string_view letters) {
    if (letters.size() == 1) return letters[0] - 65;
    // Short for (first - 64) * 26 + (second - 65), since 64 * 26 + 65 = 1729. "BC" gives 66 * 26 +
    // 67 - 1729 = 54.
    if (letters.size() == 2) return letters[0] * 26 + letters[1] - 1729;
    engine::Log::Error("Expected column label.");
    return -1;
}

int SheetBlockExtension::RowA1ToIndex(std::string_view digits) {
    int row = 0;
    // On failure from_chars leaves row at 0, so text without a leading number, or with one too
    // large for int, gives -1.
    std::from_chars(digits.data(), digits.data() + digits.size(), row);
    return row - 1;
}

}  // namespace Plugins::Ubrix::FetchGoogleSheet
