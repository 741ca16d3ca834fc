#pragma once
// Turns exported sheet text into rows, cells and records. Cells are split at every
// separator: no quoting or escaping is recognised (a comma inside a CSV cell splits it).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/sheet/IGoogleSheetDataSetter.h"
#include "foundation/sheet/SheetBlock.h"

namespace Plugins::Ubrix::FetchGoogleSheet {

enum class SheetFormat : int32_t {
    CSV = 0,
    TSV = 1,
};

using SheetRow = std::vector<std::string>;
using SheetMatrix = std::vector<SheetRow>;

class SheetDataReader {
public:
    // Split at every line end: LF, CR LF or a lone CR (old Mac exports); empty lines stay.
    static std::vector<std::string> ToRows(std::string_view text);
    // Trim white space around the row, then split at every one of `separators`.
    static SheetRow ToCells(std::string_view row, std::string_view separators);
    // "," for CSV, a tab for TSV. Another format value logs an argument-out-of-range
    // error naming "format" and gives no cells.
    static SheetRow ToCells(std::string_view row, SheetFormat format);
    static SheetMatrix ToSheetMatrix(std::string_view text, SheetFormat format);

    // Keys paired with values by position, up to the shorter list. Two equal keys fail:
    // false with an error logged.
    static bool CreateRecord(const SheetRow& keys, const SheetRow& values, SheetRecord& out);

    // The first row is the header; `list` is cleared and gets one T per further row
    // (an empty last row left by a final line feed included). False, with `list`
    // untouched, when the header repeats a column name or the format is invalid.
    template <typename T>
    static bool FromSheetData(std::vector<T>& list, std::string_view text, SheetFormat format) {
        const std::vector<std::string> rows = ToRows(text);
        const SheetRow header = ToCells(rows.front(), format);
        SheetRecord record;
        if (header.empty() || !CreateRecord(header, header, record)) return false;
        list.clear();
        for (size_t i = 1; i < rows.size(); ++i) {
            T item{};
            CreateRecord(header, ToCells(rows[i], format), record);
            item.SetDataFromSheet(record);
            list.push_back(std::move(item));
        }
        return true;
    }

    // Cuts the matrix in place to the block (rows after end.y, then before start.y; in
    // each row cells after end.x, then before start.x). Returns the same matrix.
    static SheetMatrix& TrimSheetMatrix(SheetMatrix& matrix, const SheetBlock& block);
};

}  // namespace Plugins::Ubrix::FetchGoogleSheet
