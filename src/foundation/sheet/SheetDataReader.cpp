/*
 * Splits sheet text into a matrix of strings and pairs a header with a row to make a record.
 * ToSheetMatrix runs ToRows over the text and ToCells over each row; CreateRecord and
 * TrimSheetMatrix work on such rows. Splitting looks at separator characters alone, so quotes have
 * no special meaning.
 */
#include "foundation/sheet/SheetDataReader.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"

namespace Plugins::Ubrix::FetchGoogleSheet {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Keeps [from, to) of a list, both clamped to its size.
template <typename List>
void Keep(List& list, int from, int to) {
    const int size = static_cast<int>(list.size());
    const int end = std::clamp(to, 0, size);
    // The tail goes first, so that from still counts from the original front. With five items,
    // from 1 and to 3, this drops items 3 and 4, then item 0.
    list.erase(list.begin() + end, list.end());
    // Clamped to end, not size: a from beyond to leaves an empty list.
    const int begin = std::clamp(from, 0, end);
    list.erase(list.begin(), list.begin() + begin);
}

}  // namespace

std::vector<std::string> SheetDataReader::ToRows(std::string_view text) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so "a\n" gives "a" and "", and empty text gives
            // one empty row.
            rows.emplace_back(text.substr(start));
            return rows;
        }
        rows.emplace_back(text.substr(start, end - start));
        // A "\r\n" pair counts as one break. compare shortens its range at the end of the text, so
        // a final lone "\r" is no problem.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

SheetRow SheetDataReader::ToCells(std::string_view row, std::string_view separators) {
    size_t first = 0, last = row.size();
    while (first < last && IsSpace(row[first])) ++first;
    while (last > first && IsSpace(row[last - 1])) --last;
    // Just the row's outer edges are trimmed: " a , b " split at commas gives "a " and " b".
    row = row.substr(first, last - first);
    SheetRow cells;
    size_t start = 0;
    for (;;) {
        // Each character of separators splits on its own; with none given, the row stays one cell.
        const size_t sep = separators.empty() ? std::string_view::npos : row.find_first_of(separators, start);
        if (sep == std::string_view::npos) {
            cells.emplace_back(row.substr(start));
            return cells;
        }
        cells.emplace_back(row.substr(start, sep - start));
        start = sep + 1;
    }
}

SheetRow SheetDataReader::ToCells(std::string_view row, SheetFormat format) {
    switch (format) {
        case SheetFormat::CSV: return ToCells(row, ",");
        case SheetFormat::TSV: return ToCells(row, "\t");
    }
    engine::Log::Error("Specified argument was out of the range of valid values. (Parameter 'format', value " +
                       std::to_string(static_cast<int32_t>(format)) + "; use SheetFormat::CSV or SheetFormat::TSV)");
    return {};
}

SheetMatrix SheetDataReader::ToSheetMatrix(std::string_view text, SheetFormat format) {
    SheetMatrix matrix;
    for (const std::string& row : ToRows(text)) matrix.push_back(ToCells(row, format));
    return matrix;
}

bool SheetDataReader::CreateRecord(const SheetRow& keys, const SheetRow& values, SheetRecord& out) {
    out.Clear();
    // The shorter row decides. A column without a value is left out, so Find returns null for it,
    // not an empty text.
    const size_t n = std::min(keys.size(), values.size());
    // A set, not a search of the record so far: a sheet can be 100 000 columns wide.
    std::unordered_set<std::string_view> seen;
    // The views point into keys, which does not change during the loop.
    seen.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Empty names count too: two unnamed columns within the first n are a duplicate.
        if (!seen.insert(keys[i]).second) {
            engine::Log::Error("Sheet record: the column \"" + keys[i] + "\" appears twice in the header (column " +
                               std::to_string(i + 1) + "); give every column its own name.");
            out.Clear();
            return false;
        }
        out.Add(keys[i], values[i]);
    }
    return true;
}

SheetMatrix& SheetDataReader::TrimSheetMatrix(SheetMatrix& matrix, const SheetBlock& block) {
    // A block includes its end cell while Keep stops before to, hence the + 1: A1:C9 keeps rows 0
    // to 8 and columns 0 to 2. Corners in the wrong order would leave nothing, so the block should
    // be ordered first.
    Keep(matrix, block.start.y, block.end.y + 1);
    for (SheetRow& row : matrix) Keep(row, block.start.x, block.end.x + 1);
    return matrix;
}

}  // namespace Plugins::Ubrix::FetchGoogleSheet
