/*
 * Reads the most recent stored events straight from the database file, without building an App,
 * and prints one JSON object per row.
 */
#include "app/AnalyticsCommand.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "app/DataBoot.h"
#include "engine/store/EventStore.h"
#include "services/EventRowJson.h"

namespace holdout {

int RunAnalyticsCommand(const Options& options) {
    const std::string dir = ResolveDataDir(options);
    if (dir.empty()) return 1;
    std::vector<engine::EventRow> rows;
    std::string error;
    // All rows are read before the first is printed, so a failed read puts its reason on stderr
    // and leaves stdout empty.
    if (!engine::EventStore::ReadFile(dir + "/" + engine::EventStore::FILE_NAME,
                                      static_cast<size_t>(options.analyticsLast), rows, error)) {
        std::fprintf(stderr, "holdout analytics: %s\n", error.c_str());
        return 1;
    }
    for (const engine::EventRow& row : rows) std::cout << EventRowJson(row).dump() << '\n';
    std::cout.flush();
    return 0;
}

}  // namespace holdout
