// The spreadsheet reader on any bytes, as `holdout sheet` uses it: the first line is a typed
// range (A1 notation), the rest a sheet export read as CSV and as TSV. Rows and cells put back
// together give the text again, a range read strictly names cells inside the sheet's limits
// and agrees with the lenient reading, a trimmed matrix fits its range, and records pair the
// header with each row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "foundation/sheet/FetchGoogleSheet.h"
#include "foundation/sheet/SheetBlock.h"
#include "foundation/sheet/SheetDataReader.h"

namespace {

namespace sheet = Plugins::Ubrix::FetchGoogleSheet;

// Counted from zero: A to Z take 0 to 25 and the 676 pairs follow, so ZZ is 26 + 676 - 1 = 701.
constexpr int MAX_COLUMN = 701;  // ZZ

struct Row : sheet::IGoogleSheetDataSetter {
    sheet::SheetRecord record;
    void SetDataFromSheet(const sheet::SheetRecord& r) override { record = r; }
};

// Spelled out so that the answer does not depend on the locale and is defined for bytes above
// 0x7F, which std::isspace does not accept as negative chars.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A tab counts as space, so a TSV row of tab, "a", tab trims to "a" and loses its empty outer
// cells. A row of nothing but space ends up empty.
std::string_view Trimmed(std::string_view row) {
    while (!row.empty() && IsSpace(row.front())) row.remove_prefix(1);
    while (!row.empty() && IsSpace(row.back())) row.remove_suffix(1);
    return row;
}

// Builds the expected text by turning CR LF and a lone CR into one line feed each: "a\r\nb\rc" is
// expected as "a\nb\nc". A closing line feed counts too, so "a\n" has to come back as "a" and an
// empty row.
void CheckRows(std::string_view text, const std::vector<std::string>& rows) {
    std::string joined, expected;
    for (size_t i = 0; i < rows.size(); ++i) joined += (i ? "\n" : "") + rows[i];
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        expected += text[i] == '\r' ? '\n' : text[i];
    }
    fuzz::Check(joined == expected, "rows joined at line feeds give the text back");
}

void CheckFormat(std::string_view text, const std::vector<std::string>& rows, sheet::SheetFormat format, char separator,
                 const sheet::SheetBlock* block) {
    sheet::SheetMatrix matrix = sheet::SheetDataReader::ToSheetMatrix(text, format);
    fuzz::Check(matrix.size() == rows.size(), "a matrix has a row per line");
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string joined;
        for (size_t k = 0; k < matrix[i].size(); ++k) joined += (k ? std::string(1, separator) : "") + matrix[i][k];
        // A blank line still has to give one empty cell, which lets later code read the first cell
        // of a row. Quotes and inner spaces must stay in the cells, or the join would differ from
        // the row.
        fuzz::Check(!matrix[i].empty() && joined == Trimmed(rows[i]), "cells joined give the trimmed row back");
    }

    // The list starts with one record so that both outcomes show: a sheet that is read must
    // replace it, a refused one must neither clear the list nor add to it.
    std::vector<Row> records{Row{}};
    const bool read = sheet::SheetDataReader::FromSheetData(records, text, format);
    if (read) {
        fuzz::Check(records.size() + 1 == rows.size(), "a sheet gives one record per row after the header");
        // The shorter of header and row decides: three headers over two cells give two fields, and
        // so do two headers over three cells. Indexing i + 1 is in bounds because the matrix has
        // as many rows as the text, one more than the records.
        for (size_t i = 0; i < records.size(); ++i)
            fuzz::Check(records[i].record.Size() == std::min(matrix[0].size(), matrix[i + 1].size()),
                        "a record pairs the header with its row");
    } else {
        fuzz::Check(records.size() == 1, "a refused sheet leaves the list as it was");
    }

    if (!block) return;
    // The block must already be ordered, or the differences below would be negative and turn huge
    // as size_t. Both ends are included, so rows 2 to 4 allow 4 - 2 + 1 = 3; the 1 is added after
    // widening, where it cannot overflow an int.
    sheet::SheetDataReader::TrimSheetMatrix(matrix, *block);
    fuzz::Check(matrix.size() <= static_cast<size_t>(block->end.y - block->start.y) + 1,
                "a trimmed matrix fits its rows");
    for (const sheet::SheetRow& row : matrix)
        fuzz::Check(row.size() <= static_cast<size_t>(block->end.x - block->start.x) + 1,
                    "a trimmed row fits its columns");
    std::vector<Row> list;
    sheet::FetchGoogleSheet<Row>::SheetMatrixToList(matrix, list);
    // Trimming may leave no rows at all. The max lets an empty matrix pass with an empty list,
    // just as a matrix with only a header does.
    fuzz::Check(list.size() + 1 == std::max<size_t>(matrix.size(), 1),
                "a matrix gives one record per row after the header");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view range = input.substr(0, lineEnd);
    // Without a line feed the whole input is the range. The case needs its own branch because npos
    // + 1 wraps to 0, which would hand the range over again as the sheet.
    const std::string_view text = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);

    sheet::SheetBlock block;
    std::string error;
    const bool strict = sheet::SheetBlockExtension::TryToSheetBlock(range, block, error);
    // Read even when the strict reader refuses, so the lenient one also meets malformed ranges;
    // its result is compared only when both should agree.
    const sheet::SheetBlock lenient = sheet::SheetBlockExtension::ToSheetBlock(range);
    if (strict) {
        fuzz::Check(block.start.x >= 0 && block.start.x <= MAX_COLUMN && block.end.x >= 0 &&
                        block.end.x <= MAX_COLUMN && block.start.y >= 0 && block.end.y >= 0,
                    "a range read names cells from A1 to ZZ and the last row", range);
        fuzz::Check(lenient.start == block.start && lenient.end == block.end,
                    "the lenient reading agrees with the strict one", range);
        // Comes after the comparison because ordering may swap the corners, which the lenient
        // block has not had done. The strict reader itself is not held to any order.
        block.ToValidBlock();
        fuzz::Check(block.start.x <= block.end.x && block.start.y <= block.end.y, "a valid block is ordered");
    } else {
        fuzz::Check(!error.empty(), "a refused range says why", range);
    }

    const std::vector<std::string> rows = sheet::SheetDataReader::ToRows(text);
    CheckRows(text, rows);
    CheckFormat(text, rows, sheet::SheetFormat::CSV, ',', strict ? &block : nullptr);
    CheckFormat(text, rows, sheet::SheetFormat::TSV, '\t', strict ? &block : nullptr);
    return 0;
}
