/*
 * Pins down each step from sheet text to records: cell names become zero-based (column, row)
 * pairs, ranges become blocks, text splits into rows and cells, and a header row gives the values
 * their keys. Ranges have two readers. ToSheetBlock is lenient and falls back to a default corner,
 * while TryToSheetBlock refuses bad input, explains it in a string and logs nothing. Log captures
 * check which calls report errors by themselves.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "foundation/sheet/FetchGoogleSheet.h"
#include "foundation/sheet/SheetBlock.h"
#include "foundation/sheet/SheetDataReader.h"

using namespace Plugins::Ubrix::FetchGoogleSheet;
using engine::LogLevel;

namespace {

struct WeaponRow : IGoogleSheetDataSetter {
    SheetRecord record;
    void SetDataFromSheet(const SheetRecord& r) override { record = r; }
    // Returns a marker for a missing key, so a test can tell it from a key whose value is empty.
    std::string Get(const char* key) const {
        const std::string* v = record.Find(key);
        return v ? *v : "<none>";
    }
};

}  // namespace

TEST(SheetBlockTest, CellReferences) {
    struct Case {
        const char* cell;
        glm::ivec2 expected;
        const char* logged;  // error text, or nullptr
    };
    // Columns count in base 26 with A as 1, less one at the end: AB is 1 * 26 + 2 - 1 = 27 and ZZ
    // is 26 * 26 + 26 - 1 = 701. A third letter spoils only the column, which becomes -1, while
    // the row is still read; the other bad forms give (0, 0).
    const Case cases[] = {
        {"B3", {1, 2}, nullptr},
        {"AB10", {27, 9}, nullptr},
        {"A1", {0, 0}, nullptr},
        {"ZZ1", {701, 0}, nullptr},
        {"ABC1", {-1, 0}, "Expected column label."},
        {"3B", {0, 0}, "Invalid cell reference"},
        {"b3", {0, 0}, "Invalid cell reference"},
        {"AB", {0, 0}, "Invalid cell reference"},
        {"", {0, 0}, "Invalid cell reference"},
        {"A99999999999", {0, 0}, "Invalid cell reference"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an error logged by one case cannot count against the
        // next.
        engine::Log::Capture log;
        EXPECT_EQ(SheetBlockExtension::ToCellCoordinate(c.cell), c.expected) << c.cell;
        if (c.logged) EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.cell;
        else EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.cell;
    }
    EXPECT_EQ(SheetBlockExtension::RowA1ToIndex("10"), 9);
}

TEST(SheetBlockTest, RangesAndTheirTextForm) {
    // The corners stay in the order typed, C9 as (2, 8) before A1 as (0, 0); ToValidBlock is what
    // puts the smaller corner first.
    SheetBlock b = SheetBlockExtension::ToSheetBlock("C9:A1");
    EXPECT_EQ(b.ToString(), "start = (2, 8) | end = (0, 0)");
    EXPECT_EQ(b.ToValidBlock().ToString(), "start = (0, 0) | end = (2, 8)");
    EXPECT_EQ(SheetBlockExtension::ToSheetBlock("B3").ToString(), "start = (1, 2) | end = (1, 2)");
    EXPECT_EQ(SheetBlockExtension::ToSheetBlock("A1:B2:C3").ToString(), "start = (0, 0) | end = (0, 0)");
}

TEST(SheetBlockTest, TypedRangesAreReadStrictly) {
    struct Case {
        const char* range;
        const char* expected;  // the block, or the error
    };
    const Case cases[] = {
        {"B3", "start = (1, 2) | end = (1, 2)"},
        {"A1:C9", "start = (0, 0) | end = (2, 8)"},
        {"C9:A1", "start = (2, 8) | end = (0, 0)"},
        {"ZZ2147483647", "start = (701, 2147483646) | end = (701, 2147483646)"},
        {"", "range '': '' is not a cell"},
        {"foo", "range 'foo': 'foo' is not a cell"},
        {"b3", "range 'b3': 'b3' is not a cell"},
        {"A1:Z", "range 'A1:Z': 'Z' is not a cell"},
        {"A1:", "range 'A1:': '' is not a cell"},
        {"A-3", "'A-3' is not a cell"},
        {"3B", "'3B' is not a cell"},
        {"B3 ", "'B3 ' is not a cell"},
        {"A0:B2", "range 'A0:B2': 'A0': rows go from 1"},
        {"A2147483648", "'A2147483648': rows go from 1 to 2147483647"},
        {"AAA1", "'AAA1': columns go from A to ZZ"},
        {"A1:B2:C3", "range 'A1:B2:C3' has more than one ':'"},
    };
    for (const Case& c : cases) {
        SheetBlock block;
        // A start that none of the cases yields, so a failed read that wrote to the block would be
        // noticed.
        block.start = {5, 5};
        std::string error;
        engine::Log::Capture log;
        // A bad range that is accepted fails as well, since its block text is then compared with
        // the expected error.
        if (SheetBlockExtension::TryToSheetBlock(c.range, block, error)) {
            EXPECT_EQ(block.ToString(), c.expected) << c.range;
        } else {
            EXPECT_NE(error.find(c.expected), std::string::npos) << c.range << ": " << error;
            EXPECT_EQ(block.start, glm::ivec2(5, 5)) << c.range << ": left untouched";
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.range << ": the caller reports";
    }
}

TEST(SheetDataReaderTest, RowsAndCells) {
    using Rows = std::vector<std::string>;
    // A line end closes a row and opens another, so text ending in one yields a final empty row.
    EXPECT_EQ(SheetDataReader::ToRows("a\n\nb\n"), (Rows{"a", "", "b", ""}));
    EXPECT_EQ(SheetDataReader::ToRows("a\r\n\r\nb\r\n"), (Rows{"a", "", "b", ""})) << "CR LF is one line end";
    EXPECT_EQ(SheetDataReader::ToRows("a\r\rb\r"), (Rows{"a", "", "b", ""})) << "old Mac exports end lines with CR";
    // Traced: LF ends "a", the lone CR ends an empty row, CR LF together end "b", the next LF ends
    // another empty row, and "c" is left over.
    EXPECT_EQ(SheetDataReader::ToRows("a\n\rb\r\n\nc"), (Rows{"a", "", "b", "", "c"})) << "LF CR is two line ends";
    EXPECT_EQ(SheetDataReader::ToRows(""), (Rows{""}));
    // The spaces before the first cell and the CR at the line's end go, but the space after "b"
    // stays, so cells are not trimmed on both sides.
    EXPECT_EQ(SheetDataReader::ToCells("  a,,b ,\r", SheetFormat::CSV), (SheetRow{"a", "", "b ", ""}));
    EXPECT_EQ(SheetDataReader::ToCells("\"x,y\",z", SheetFormat::CSV), (SheetRow{"\"x", "y\"", "z"}))
        << "no quoting: a comma always splits";
    EXPECT_EQ(SheetDataReader::ToCells("a\tb,c", SheetFormat::TSV), (SheetRow{"a", "b,c"}));
    EXPECT_EQ(SheetDataReader::ToCells("", SheetFormat::CSV), (SheetRow{""}));
    engine::Log::Capture log;
    // An unknown format gives no cells at all, unlike empty text, which gives one empty cell.
    EXPECT_TRUE(SheetDataReader::ToCells("a,b", static_cast<SheetFormat>(7)).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'format'"));
}

TEST(SheetDataReaderTest, TrimToABlock) {
    SheetMatrix m;
    for (int r = 0; r < 4; ++r) {
        SheetRow row;
        // Each cell spells its own position, row first: "12" is row 1, column 2.
        for (int c = 0; c < 4; ++c) row.push_back(std::to_string(r) + std::to_string(c));
        m.push_back(row);
    }
    SheetMatrix a1c2 = m;
    // Both corners are included, so A1:C2 keeps three columns and two rows.
    SheetDataReader::TrimSheetMatrix(a1c2, SheetBlockExtension::ToSheetBlock("A1:C2"));
    EXPECT_EQ(a1c2, (SheetMatrix{{"00", "01", "02"}, {"10", "11", "12"}}));
    SheetMatrix inner = m;
    EXPECT_EQ(&SheetDataReader::TrimSheetMatrix(inner, SheetBlockExtension::ToSheetBlock("B2:C3")), &inner);
    EXPECT_EQ(inner, (SheetMatrix{{"11", "12"}, {"21", "22"}}));
    SheetMatrix beyond = m;
    // D4 is (3, 3), the last cell of the 4 by 4 matrix. The far corner is cut back to the matrix,
    // which leaves that single cell.
    SheetDataReader::TrimSheetMatrix(beyond, SheetBlockExtension::ToSheetBlock("D4:Z99"));
    EXPECT_EQ(beyond, (SheetMatrix{{"33"}}));
}

TEST(SheetDataReaderTest, RecordsFromAHeaderRow) {
    SheetRecord r;
    ASSERT_TRUE(SheetDataReader::CreateRecord({"id", "name"}, {"7", "Rifle", "extra"}, r));
    ASSERT_EQ(r.Size(), 2u);
    EXPECT_EQ(*r.Find("id"), "7");
    EXPECT_EQ(*r.Find("name"), "Rifle");
    // Reuses the record that held two entries; a size of 1 shows that the old ones are cleared
    // first.
    ASSERT_TRUE(SheetDataReader::CreateRecord({"id", "name", "cost"}, {"7"}, r));
    EXPECT_EQ(r.Size(), 1u);
    engine::Log::Capture log;
    EXPECT_FALSE(SheetDataReader::CreateRecord({"id", "id"}, {"1", "2"}, r));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"id\" appears twice"));
    EXPECT_FALSE(SheetDataReader::CreateRecord({"a", "b", "c", "b"}, {"1", "2", "3", "4"}, r));
    // The column in the message counts from 1: the second "b" has index 3 and is reported as
    // column 4.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"b\" appears twice in the header (column 4)"));
    EXPECT_EQ(r.Size(), 0u);
    EXPECT_TRUE(SheetDataReader::CreateRecord({"b", "a", "b"}, {"1", "2"}, r)) << "keys past the values are not read";

    std::vector<WeaponRow> rows;
    ASSERT_TRUE(SheetDataReader::FromSheetData(rows, "id,name\n7,Rifle,extra\n", SheetFormat::CSV));
    ASSERT_EQ(rows.size(), 2u) << "the empty last row makes a record too";
    EXPECT_EQ(rows[0].Get("id"), "7");
    EXPECT_EQ(rows[0].Get("name"), "Rifle");
    // The empty last row splits into one empty cell, so "id" gets an empty value and "name" gets
    // none.
    EXPECT_EQ(rows[1].Get("id"), "");
    EXPECT_EQ(rows[1].Get("name"), "<none>");

    EXPECT_FALSE(SheetDataReader::FromSheetData(rows, "id,id\n1,2", SheetFormat::CSV));
    EXPECT_EQ(rows.size(), 2u) << "a broken header leaves the list as it was";

    std::vector<WeaponRow> fromMatrix;
    // This text has no line end after its last row, so the two data rows give exactly two records.
    FetchGoogleSheet<WeaponRow>::SheetMatrixToList(SheetDataReader::ToSheetMatrix("a\tb\n1\t2\n3\t4", SheetFormat::TSV),
                                                   fromMatrix);
    ASSERT_EQ(fromMatrix.size(), 2u);
    EXPECT_EQ(fromMatrix[1].Get("b"), "4");
}
