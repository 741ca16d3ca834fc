#pragma once
// Runs SQL statements on a database file outside any store: for tools, and for tests that
// build files of other shapes than the store's. The file is created when missing.
#include <string>

namespace engine {

class SqlScript {
public:
    // False with SQLite's message in `error` when a statement fails; the ones before it stay.
    static bool Run(const std::string& file, const std::string& sql, std::string& error);
};

}  // namespace engine
