/*
 * Opens its own connection for each call, runs the whole script through sqlite3_exec and closes
 * again.
 */
#include "engine/store/SqlScript.h"

#include <sqlite3.h>

namespace engine {

bool SqlScript::Run(const std::string& file, const std::string& sql, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        char* message = nullptr;
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
    } else {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    // SQLite can hand back a handle even when opening fails, so both paths close it.
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

}  // namespace engine
