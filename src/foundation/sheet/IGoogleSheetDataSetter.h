#pragma once
// A record type that can be filled from one sheet row (column header -> cell text).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Plugins::Ubrix::FetchGoogleSheet {

// Column header to cell text, in column order.
class SheetRecord {
public:
    using Entry = std::pair<std::string, std::string>;

    const std::string* Find(std::string_view key) const {
        for (const Entry& e : entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    void Clear() { entries.clear(); }
    void Add(std::string key, std::string value) { entries.emplace_back(std::move(key), std::move(value)); }

private:
    std::vector<Entry> entries;
};

class IGoogleSheetDataSetter {
public:
    virtual ~IGoogleSheetDataSetter() = default;
    virtual void SetDataFromSheet(const SheetRecord& record) = 0;
};

}  // namespace Plugins::Ubrix::FetchGoogleSheet
