/*
 * Times the reading of CSV text into typed rows, with the width of the sheet as the variable. The
 * text is built once before timing; an iteration parses it to a matrix and fills the rows from
 * that. Logging is off during the run and switched on again at the end.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "foundation/sheet/FetchGoogleSheet.h"
#include "foundation/sheet/SheetDataReader.h"

using namespace Plugins::Ubrix::FetchGoogleSheet;

namespace {

struct Row : IGoogleSheetDataSetter {
    size_t cells = 0;
    void SetDataFromSheet(const SheetRecord& r) override { cells = r.Size(); }
};

// A header and one record, state.range(0) columns wide: text to matrix to records.
void BM_ReadWideSheet(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const int columns = static_cast<int>(state.range(0));
    std::string header, values;
    for (int c = 0; c < columns; ++c) {
        // The comma operator appends a separator to both strings, from the second column on. Three
        // columns give "column0,column1,column2" and "0,1,2".
        if (c > 0) header += ',', values += ',';
        header += "column" + std::to_string(c);
        values += std::to_string(c);
    }
    const std::string text = header + "\n" + values + "\n";
    // Kept outside the loop, so iterations fill the same vector, while the matrix is rebuilt each
    // time.
    std::vector<Row> rows;
    for (auto _ : state) {
        const SheetMatrix matrix = SheetDataReader::ToSheetMatrix(text, SheetFormat::CSV);
        FetchGoogleSheet<Row>::SheetMatrixToList(matrix, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_ReadWideSheet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
