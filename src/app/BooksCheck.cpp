/*
 * Checks a reopened store against a replay of the game's own log of commits. The log comes first:
 * a base line gives the starting values, a writes line announces a commit and a landed line
 * settles it, which leaves one acknowledged set and perhaps one unanswered commit. Then the store
 * is opened, copied into the same JSON form and closed, and the two are compared by key and by
 * total gold. The command prints the verdict on one line and turns it into an exit code.
 */
#include "app/BooksCheck.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/Options.h"
#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "foundation/PrefKeys.h"

namespace holdout {
namespace {

using Json = nlohmann::json;

// Applies the writes of one announced commit to a set of values.
void Apply(Json& values, const Json& writes) {
    // Order matters: a write that follows a clear in the same commit survives it.
    for (const Json& w : writes) {
        if (w.value("all", false)) values = Json::object();
        else if (w.contains("i")) values[w["k"].get<std::string>()] = w["i"];
        else if (w.contains("t")) values[w["k"].get<std::string>()] = w["t"];
        else if (w.contains("d")) values.erase(w["k"].get<std::string>());
    }
}

// Gives the store the shape of the log's values, so plain JSON equality can compare the two;
// integers compare by value there, signed or unsigned.
Json Stored(const engine::PrefStore& store) {
    std::vector<engine::PrefEntry> all;
    store.ReadAll(all);
    Json values = Json::object();
    for (const engine::PrefEntry& e : all) {
        if (e.hasInt) values[e.key] = e.intValue;
        else if (e.hasText) values[e.key] = e.textValue;
        else values[e.key] = nullptr;
    }
    return values;
}

// A missing key reads as null, so callers can compare without testing for it.
Json Value(const Json& values, std::string_view key) {
    const auto it = values.find(std::string(key));
    return it == values.end() ? Json() : *it;
}

}  // namespace

// Paying into a blocker moves gold from one part of this sum to the other: gold 120 with 50 and 30
// paid gives 200, and so does gold 100 with 70 and 30. A record that is absent or does not parse
// adds nothing.
long long BooksCheck::Books(const Json& values) {
    const Json gold = Value(values, PrefKeys::KEY_GOLD);
    long long total = gold.is_number_integer() ? gold.get<long long>() : 0;
    const Json record = Value(values, PrefKeys::KEY_MAP_SAVE_DATA);
    if (record.is_string()) {
        const Json map = Json::parse(record.get<std::string>(), nullptr, false);
        if (map.is_object() && map.contains("blockerGoldReceived") && map["blockerGoldReceived"].is_array())
            for (const Json& paid : map["blockerGoldReceived"])
                if (paid.is_number_integer()) total += paid.get<long long>();
    }
    return total;
}

Json BooksCheck::Run(const std::string& dataDir, const std::string& ackFile) {
    Json verdict = {{"ok", false}};
    std::ifstream in(ackFile);
    if (!in) {
        verdict["error"] = "cannot read the acknowledgement file '" + ackFile + "'";
        return verdict;
    }
    // Replays what the game said: the values it started from, each commit it said landed.
    Json acknowledged;
    Json pending;  // the writes of the commit announced last and not answered
    long long commits = 0;
    bool sawBase = false;
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line without its end was being written when the process died
        const Json j = Json::parse(line, nullptr, false);
        if (!j.is_object()) {
            verdict["error"] = "a broken line in '" + ackFile + "': " + line;
            return verdict;
        }
        if (j.contains("base")) {
            acknowledged = j["base"];
            sawBase = true;
        } else if (j.contains("writes")) {
            pending = j["writes"];
        } else if (j.contains("landed")) {
            if (j["landed"].get<bool>()) {
                Apply(acknowledged, pending);
                ++commits;
            }
            // Answered either way: a commit that did not land leaves the acknowledged values as
            // they were.
            pending = Json();
        }
    }
    if (!sawBase) {
        verdict["error"] = "'" + ackFile + "' has no starting values: the game never opened its store";
        return verdict;
    }
    Json withFlight = acknowledged;
    if (!pending.is_null()) Apply(withFlight, pending);

    engine::PrefStore store;
    const engine::StoreOpenResult opened = store.OpenDirectory(dataDir);
    if (!opened.IsOpen()) {
        verdict["error"] = "the store does not open: " + opened.message;
        return verdict;
    }
    const std::string integrity = store.IntegrityCheck();
    const Json stored = Stored(store);
    store.Close();

    // The commit in flight landed when what is stored matches the values with it.
    const bool landed = !pending.is_null() && stored == withFlight;
    // One whole set is the measure, so a commit that landed in part is compared with the values
    // without it, and the keys it changed show up as differences.
    const Json& said = landed ? withFlight : acknowledged;
    Json differences = Json::array();
    for (const auto& [key, value] : said.items())
        if (Value(stored, key) != value) differences.push_back(key);
    // Catches keys that are stored but were not acknowledged, which the loop above cannot meet.
    for (const auto& [key, value] : stored.items())
        if (!said.contains(key)) differences.push_back(key);

    const long long books = Books(stored);
    const long long saidBooks = Books(acknowledged);
    const bool booksOk = books == saidBooks || (!pending.is_null() && books == Books(withFlight));
    // With 200 acknowledged, 150 stored and no commit in flight that explains it, this is -50,
    // reported as 50 coins lost.
    const long long diff = booksOk ? 0 : books - saidBooks;
    const Json level = Value(stored, PrefKeys::KEY_CURRENT_GAME_LEVEL);
    auto either = [&](std::string_view key) {
        const Json v = Value(stored, key);
        return v == Value(acknowledged, key) || (!pending.is_null() && v == Value(withFlight, key));
    };
    verdict["integrity"] = integrity;
    verdict["acknowledged"] = commits;
    verdict["inFlight"] = !pending.is_null();
    verdict["landed"] = landed;
    verdict["books"] = books;
    verdict["acknowledgedBooks"] = saidBooks;
    verdict["coinsLost"] = diff < 0 ? -diff : 0;
    verdict["coinsMade"] = diff > 0 ? diff : 0;
    verdict["level"] = level.is_number_integer() ? level.get<int>() : 0;
    verdict["levelOk"] = either(PrefKeys::KEY_CURRENT_GAME_LEVEL);
    verdict["mapOk"] = either(PrefKeys::KEY_MAP_SAVE_DATA);
    verdict["keysOk"] = differences.empty();
    verdict["differences"] = differences;
    // The level and map flags need no place here: without differences both already hold.
    verdict["ok"] = integrity == "ok" && booksOk && differences.empty();
    return verdict;
}

int RunCheckBooksCommand(const Options& options) {
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "holdout: check-books needs --data-dir DIR\n");
        return 2;
    }
    const Json verdict = BooksCheck::Run(options.dataDir, options.ackFile);
    std::cout << verdict.dump() << '\n';
    // Exit code 2 means the check could not be made, 1 that it was made and failed.
    if (verdict.contains("error")) return 2;
    return verdict["ok"].get<bool>() ? 0 : 1;
}

}  // namespace holdout
