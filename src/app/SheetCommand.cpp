/*
 * Turns one spreadsheet export, taken from a local file or a GET request, into JSON lines on
 * standard output. The whole text is loaded first, parsed into a matrix, cut to the requested
 * range and checked, and only then are records built and printed. Each of those checks fails
 * before the first line is written, so a refused sheet leaves standard output empty and puts its
 * reason on standard error.
 */
#include "app/SheetCommand.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/sheet/DownloadTextFromWeb.h"
#include "foundation/sheet/FetchGoogleSheet.h"
#include "foundation/sheet/SheetBlock.h"
#include "foundation/sheet/SheetDataReader.h"

namespace holdout {
namespace {

namespace sheet = Plugins::Ubrix::FetchGoogleSheet;

// Keeps the row as it came, for printing.
struct JsonRecord : sheet::IGoogleSheetDataSetter {
    // Copied out of the reference passed to the setter, so the row can be printed after the
    // conversion is over.
    sheet::SheetRecord record;
    void SetDataFromSheet(const sheet::SheetRecord& r) override { record = r; }
};

// An empty component that gives the download routine an owner, since StartRoutine is handed a
// component to run on.
class RequestHost : public engine::Component {};

// Makes the asynchronous request look synchronous: a local engine is stepped until the callback
// sets finished, so the locals the callback captures by reference outlive the wait. On failure
// text holds what the callback delivered, and that is printed as the reason.
bool Fetch(const std::string& url, std::string& text) {
    engine::Engine e;
    engine::GameObject* host = engine::GameObject::Create("SheetRequest");
    bool finished = false, ok = false;
    engine::StartRoutine(*host->AddComponent<RequestHost>(),
                         sheet::DownloadTextFromWeb::IGetRequest(url, [&](bool success, const std::string& body) {
                             finished = true;
                             ok = success;
                             text = body;
                         }));
    while (!finished) {
        e.StepFixed();
        // Without the sleep the wait for the network would keep a processor core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ok) std::fprintf(stderr, "holdout sheet: GET %s failed: %s\n", url.c_str(), text.c_str());
    return ok;
}

// Reads no more than a download may bring, so a huge file or an endless device is refused, not swallowed.
bool ReadFile(const std::string& path, std::string& text) {
    // The error_code overload does not throw: for a missing path it returns false, and the failed
    // open below reports it.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "holdout sheet: '%s' is a directory, not a sheet file\n", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "holdout sheet: cannot read '%s'\n", path.c_str());
        return false;
    }
    constexpr size_t LIMIT = sheet::DownloadTextFromWeb::MAX_BODY_BYTES;
    char chunk[1 << 16];
    // The last read of a file usually comes up short and fails, yet its bytes count. With 70000
    // bytes, the first read brings 65536, the second fails with a gcount of 4464 that is still
    // appended, and the third brings 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so text passes the limit by at most one chunk before the file
        // is refused. Exactly LIMIT bytes are accepted.
        if (text.size() > LIMIT) {
            std::fprintf(stderr, "holdout sheet: '%s' is larger than %zu bytes, the most a sheet may be\n",
                         path.c_str(), LIMIT);
            return false;
        }
    }
    // Reaching the end sets the eof and fail bits but not bad, so a normal end does not land here.
    if (in.bad()) {
        std::fprintf(stderr, "holdout sheet: reading '%s' failed\n", path.c_str());
        return false;
    }
    return true;
}

// Appends {"key":"value",...} by hand: an ordered json object looks each key up as it is added, which is quadratic
// in the width of the sheet. The header has no repeated names, so nothing needs looking up.
void AppendJsonLine(const sheet::SheetRecord& record, std::string& line) {
    // By default dump throws on invalid UTF-8. With replace, a stray byte in a cell becomes the
    // replacement character and the export goes on.
    constexpr auto REPLACE = nlohmann::json::error_handler_t::replace;
    line += '{';
    bool first = true;
    for (const auto& [key, value] : record) {
        if (!first) line += ',';
        first = false;
        line += nlohmann::json(key).dump(-1, ' ', false, REPLACE);
        line += ':';
        line += nlohmann::json(value).dump(-1, ' ', false, REPLACE);
    }
    line += "}\n";
}

}  // namespace

int RunSheetCommand(const Options& o) {
    sheet::SheetBlock block;
    // The range is parsed before the source is touched, so a mistyped range costs no download.
    if (!o.sheetRange.empty()) {
        std::string error;
        if (!sheet::SheetBlockExtension::TryToSheetBlock(o.sheetRange, block, error)) {
            std::fprintf(stderr, "holdout sheet: --range: %s\n", error.c_str());
            return 1;
        }
    }
    const bool fromFile = !o.sheetFile.empty();
    const std::string source = fromFile ? "'" + o.sheetFile + "'" : "the answer from " + o.sheetUrl;
    std::string text;
    // When both a file and a URL are given, the file is used.
    if (fromFile ? !ReadFile(o.sheetFile, text) : !Fetch(o.sheetUrl, text)) return 1;
    if (text.empty()) {
        std::fprintf(stderr, "holdout sheet: %s is empty\n", source.c_str());
        return 1;
    }

    // Any format word other than "tsv" is read as CSV.
    const sheet::SheetFormat format = o.sheetFormat == "tsv" ? sheet::SheetFormat::TSV : sheet::SheetFormat::CSV;
    sheet::SheetMatrix matrix = sheet::SheetDataReader::ToSheetMatrix(text, format);
    // Trimming comes before the header checks, so the header is the first row of the range, not of
    // the sheet.
    if (!o.sheetRange.empty()) sheet::SheetDataReader::TrimSheetMatrix(matrix, block.ToValidBlock());
    const std::string where = o.sheetRange.empty() ? source : "the range " + o.sheetRange + " of " + source;
    // Must come before the next test, which indexes matrix[0].
    if (matrix.empty()) {
        std::fprintf(stderr, "holdout sheet: %s holds no rows\n", where.c_str());
        return 1;
    }
    if (matrix[0].empty()) {
        std::fprintf(stderr, "holdout sheet: %s holds no cells of the header row\n", where.c_str());
        return 1;
    }
    sheet::SheetRecord header;
    // The header row serves as both names and values, because only the result matters: false means
    // a repeated name. AppendJsonLine relies on this check, as it writes keys without comparing
    // them.
    if (!sheet::SheetDataReader::CreateRecord(matrix[0], matrix[0], header)) {
        std::fprintf(stderr, "holdout sheet: the header row of %s repeats a column name\n", where.c_str());
        return 1;
    }
    if (matrix.size() == 1) {
        std::fprintf(stderr, "holdout sheet: %s holds a header row and no records\n", where.c_str());
        return 1;
    }
    std::vector<JsonRecord> records;
    sheet::FetchGoogleSheet<JsonRecord>::SheetMatrixToList(matrix, records);
    std::string line;
    for (const JsonRecord& r : records) {
        line.clear();
        AppendJsonLine(r.record, line);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

}  // namespace holdout
