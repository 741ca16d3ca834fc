#include "app/SheetCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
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
    sheet::SheetRecord record;
    void SetDataFromSheet(const sheet::SheetRecord& r) override { record = r; }
};

class RequestHost : public engine::Component {};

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
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ok) std::fprintf(stderr, "holdout sheet: GET %s failed: %s\n", url.c_str(), text.c_str());
    return ok;
}

}  // namespace

int RunSheetCommand(const Options& o) {
    std::string text;
    if (!o.sheetFile.empty()) {
        std::ifstream in(o.sheetFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "holdout sheet: cannot read '%s'\n", o.sheetFile.c_str());
            return 1;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    } else if (!Fetch(o.sheetUrl, text)) {
        return 1;
    }

    const sheet::SheetFormat format = o.sheetFormat == "tsv" ? sheet::SheetFormat::TSV : sheet::SheetFormat::CSV;
    sheet::SheetMatrix matrix = sheet::SheetDataReader::ToSheetMatrix(text, format);
    if (!o.sheetRange.empty())
        sheet::SheetDataReader::TrimSheetMatrix(matrix,
                                                sheet::SheetBlockExtension::ToSheetBlock(o.sheetRange).ToValidBlock());
    if (matrix.empty()) {
        std::fprintf(stderr, "holdout sheet: the range %s holds no rows\n", o.sheetRange.c_str());
        return 1;
    }
    sheet::SheetRecord header;
    if (!sheet::SheetDataReader::CreateRecord(matrix[0], matrix[0], header)) {
        std::fprintf(stderr, "holdout sheet: the header row repeats a column name\n");
        return 1;
    }
    std::vector<JsonRecord> records;
    sheet::FetchGoogleSheet<JsonRecord>::SheetMatrixToList(matrix, records);
    for (const JsonRecord& r : records) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.record) line[key] = value;
        std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    }
    return 0;
}

}  // namespace holdout
