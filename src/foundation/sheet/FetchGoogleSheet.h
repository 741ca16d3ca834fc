#pragma once
// Fills record lists from sheets. In the game the fetch is inert (see
// DownloadTextFromWeb::GetRawTextFromUrl): nothing is filled at run time.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "foundation/sheet/DownloadTextFromWeb.h"
#include "foundation/sheet/SheetDataReader.h"

namespace engine {
class Component;
}

namespace Plugins::Ubrix::FetchGoogleSheet {

template <typename T>
class FetchGoogleSheet {
public:
    // Fetches the url's text and, on success, fills `list` from it as CSV; on failure
    // logs the failure and leaves `list` as it is. `list` must outlive the host.
    static void SheetToList(engine::Component& host, const std::string& url, std::vector<T>& list) {
        DownloadTextFromWeb::GetRawTextFromUrl(host, url, [&list](bool success, const std::string& text) {
            if (success) SheetDataReader::FromSheetData(list, text, SheetFormat::CSV);
            else engine::Log::Error(text);
        });
    }

    // The first row is the header; `list` gets one T per further row.
    static void SheetMatrixToList(const SheetMatrix& matrix, std::vector<T>& list) {
        list.clear();
        if (matrix.empty()) return;
        SheetRecord record;
        for (size_t i = 1; i < matrix.size(); ++i) {
            T item{};
            SheetDataReader::CreateRecord(matrix[0], matrix[i], record);
            item.SetDataFromSheet(record);
            list.push_back(std::move(item));
        }
    }
};

}  // namespace Plugins::Ubrix::FetchGoogleSheet
