#pragma once
// A rectangular cell range and the A1 notation it is written in ("B3", "A1:C9").
// Coordinates are zero-based: x the column, y the row.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace Plugins::Ubrix::FetchGoogleSheet {

struct SheetBlock {
    glm::ivec2 start{0, 0};
    glm::ivec2 end{0, 0};

    // Reorders the corners so that start holds the smaller column and row.
    SheetBlock& ToValidBlock();
    // "start = (1, 2) | end = (3, 4)"
    std::string ToString() const;
};

class SheetBlockExtension {
public:
    // "A1:C9" -> both corners; "B3" -> both corners that cell; anything else (0, 0).
    static SheetBlock ToSheetBlock(std::string_view range);
    // The strict reading for typed input: "B3" or "A1:C9", columns A to ZZ, rows from 1, nothing else. False, with
    // `error` naming the range and what is wrong and `out` untouched, for anything else.
    static bool TryToSheetBlock(std::string_view range, SheetBlock& out, std::string& error);
    // "B3" -> (1, 2). Leading capital letters and trailing digits; otherwise logs
    // "Invalid cell reference" and gives (0, 0).
    static glm::ivec2 ToCellCoordinate(std::string_view cell);
    // "A" = 0 .. "Z" = 25, "AA" = 26 .. "ZZ" = 701; longer labels log "Expected column label." and give -1.
    static int ColA1ToIndex(std::string_view letters);
    // The row number - 1.
    static int RowA1ToIndex(std::string_view digits);
};

}  // namespace Plugins::Ubrix::FetchGoogleSheet
