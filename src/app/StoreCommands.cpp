/*
 * Answers the console commands for stored preferences, the state of their store and the design
 * data. A handler fills a JSON reply and returns true, or puts a text under "error" and returns
 * false. Pref and Store fetch the PrefStore subsystem from the engine at each call, while Content
 * works only from the content directory. The registered handlers hold the engine by reference, so
 * it must live as long as they can be called.
 */
#include "app/StoreCommands.h"

#include <limits>
#include <vector>

#include "data/DesignLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/store/PrefStore.h"

namespace holdout {
namespace {

using Json = nlohmann::ordered_json;

// Writes only the fields the entry has, so the key in the reply tells a number from a text.
void PutEntry(const engine::PrefEntry& e, Json& out) {
    if (e.hasInt) out["int"] = e.intValue;
    if (e.hasText) out["text"] = e.textValue;
}

// Digits with an optional sign: what a player means as a number.
bool IsWholeNumber(const std::string& text) {
    // For "-12" the digits start at index 1. A lone "-" gives start 1 and size 1, and an empty
    // text gives 0 and 0, so both are refused below.
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Where the store lives and how it opened: the notice of a file moved aside stays readable here.
bool Store(engine::Engine& eng, const Console::Args& a, Json& r) {
    if (!a.empty()) {
        r["error"] = "usage: store";
        return false;
    }
    const engine::PrefStore& store = eng.GetSubsystem<engine::PrefStore>();
    const engine::StoreOpenResult& open = store.LastOpen();
    r["path"] = store.IsOpen() ? store.FilePath() : "";
    // Closed is tested first and memory second, so the status of the last open is named only for
    // an open store that is backed by a file.
    r["status"] = !store.IsOpen() ? "closed" : store.IsInMemory() ? "memory" : engine::StoreOpenStatusName(open.status);
    r["movedAside"] = open.movedAside;
    r["notice"] = open.message;
    return true;
}

// Picks the operation by its word and the exact number of arguments. A known word with a wrong
// count matches no branch and ends at the usage text.
bool Pref(engine::Engine& eng, const Console::Args& a, Json& r) {
    engine::PrefStore& store = eng.GetSubsystem<engine::PrefStore>();
    const std::string op = a.empty() ? "" : a[0];
    if (op == "list" && a.size() == 1) {
        std::vector<engine::PrefEntry> entries;
        store.ReadAll(entries);
        Json all = Json::object();
        for (const auto& e : entries) {
            Json v = Json::object();
            PutEntry(e, v);
            // ordered_json does not sort its keys, so the reply keeps the order in which ReadAll
            // delivered the entries.
            all[e.key] = v;
        }
        r["entries"] = all;
        return true;
    }
    if ((op == "get" || op == "has" || op == "delete") && a.size() == 2) {
        const std::string& key = a[1];
        engine::PrefEntry entry;
        // A missing key is an answer, not an error: get, has and delete all return true with
        // exists false, and delete then leaves the store alone.
        const bool exists = store.Read(key, entry);
        r["key"] = key;
        r["exists"] = exists;
        if (op == "get" && exists) PutEntry(entry, r);
        if (op == "delete" && exists && !store.DeleteKey(key)) {
            r["error"] = "could not delete '" + key + "' (see the log)";
            return false;
        }
        return true;
    }
    if (op == "set" && (a.size() == 3 || a.size() == 4)) {
        const std::string& key = a[1];
        const std::string& value = a[2];
        const std::string kind = a.size() == 4 ? a[3] : "";
        if (!kind.empty() && kind != "int" && kind != "text") {
            r["error"] = "the kind of a value is int or text, not '" + kind + "'";
            return false;
        }
        long long number = 0;
        // Parsed as 64 bits and then checked against 32, so the cast to int32_t further down
        // cannot lose digits. 3000000000 parses but exceeds 2147483647, so isInt is false.
        const bool isInt = Console::ParseInt(value, number) && number >= std::numeric_limits<int32_t>::min() &&
                           number <= std::numeric_limits<int32_t>::max();
        if (kind == "int" && !isInt) {
            r["error"] = "'" + value + "' is not a 32-bit whole number";
            return false;
        }
        // Without a kind, 42 is stored as an int, while abc and 3000000000 are stored as text. The
        // kind text keeps even 42 as text.
        const bool asText = kind == "text" || !isInt;
        const bool ok = asText ? store.SetString(key, value) : store.SetInt(key, static_cast<int32_t>(number));
        if (!ok) {
            r["error"] = "could not store '" + key + "' (see the log)";
            return false;
        }
        r["key"] = key;
        r["stored"] = asText ? "text" : "int";
        if (asText)
            r["text"] = value;
        else
            r["int"] = number;
        // The note is for a text nobody asked for: the value looks like a number and no kind was
        // given. With the kind text the choice was explicit, so nothing is added.
        if (asText && kind.empty() && IsWholeNumber(value))
            r["note"] = "'" + value + "' is outside the 32-bit range of int values, so it is stored as text; " +
                        "add the kind int to refuse such values";
        return true;
    }
    r["error"] = "usage: pref get|has|delete <key> | pref set <key> <value> [int|text] | pref list";
    return false;
}

// Problems are collected rather than stopping at the first, so the reply lists them together and
// "error" carries only their count.
bool Content(const Console::Args& a, Json& r) {
    if (a.size() != 1 || a[0] != "check") {
        r["error"] = "usage: content check";
        return false;
    }
    const std::string& dir = engine::Paths::ContentDirectory();
    std::vector<std::string> errors;
    if (dir.empty())
        errors.push_back("no content directory was loaded at start");
    else
        DesignLoader::ValidateDirectory(dir, errors);
    // Set whether or not the check passed, so a failing reply also names the file.
    r["file"] = engine::Paths::Join(dir, DesignLoader::FILE_NAME);
    r["errors"] = errors;
    if (!errors.empty()) r["error"] = std::to_string(errors.size()) + " error(s) in the design data";
    return errors.empty();
}

}  // namespace

void RegisterStoreCommands(Console& console, engine::Engine& e) {
    console.Register("pref", "pref get|has|delete <key> | pref set <key> <value> [int|text] | pref list",
                     [&e](const Console::Args& a, Json& r) { return Pref(e, a, r); });
    console.Register("store", "store", [&e](const Console::Args& a, Json& r) { return Store(e, a, r); });
    console.Register("content", "content check", [](const Console::Args& a, Json& r) { return Content(a, r); });
}

}  // namespace holdout
