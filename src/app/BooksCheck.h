#pragma once
// `holdout check-books`: after a kill, the store of --data-dir is opened as the game opens
// it and compared with what the game's acknowledgement file (AckChannel) said it holds.
// The store must pass SQLite's integrity check and hold exactly the acknowledged values,
// or those plus the one commit in flight when the process died (it lands whole or not at
// all). The books: gold plus the gold paid into blockers is the acknowledged total (coins
// lost, coins made); the level counter and the map record are as acknowledged.
#include <string>

#include <nlohmann/json.hpp>

namespace holdout {

struct Options;

class BooksCheck {
public:
    // The verdict as one JSON object: "ok", "integrity", "acknowledged" (commits), "inFlight",
    // "landed", "books", "acknowledgedBooks", "coinsLost", "coinsMade", "level", "levelOk",
    // "mapOk", "keysOk", "differences" (keys), "error" when it could not check at all.
    static nlohmann::json Run(const std::string& dataDir, const std::string& ackFile);
    // Gold plus what the map record says is paid into blockers, of a set of stored values.
    static long long Books(const nlohmann::json& values);
};

int RunCheckBooksCommand(const Options& options);

}  // namespace holdout
