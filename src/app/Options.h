#pragma once
// Command-line options of the holdout binary.
#include <cstdint>
#include <string>

namespace holdout {

struct Options {
    bool headless = false;
    bool console = false;
    std::string dataDir;
    uint64_t seed = 1;
    float seconds = 3.0f;  // headless run length in game seconds without a console
    std::string screenshot;
    float screenshotAfter = 1.0f;
    bool quiet = false;
    std::string contentDir;  // design data and other content; found next to the build when empty
    int autoplay = 0;          // levels the bot plays headless (0: no bot)
    std::string scene = "main";  // "preload" (start-up, the command line's default), "main", "menu" or "sample"
    std::string remoteConfig;    // http(s) address of the remote configuration; content/remote_config.json when empty
    int dayOfYear = 0;           // the calendar day that counts as today (1-366); 0: the clock's (fixed in headless runs)

    // Subcommands: "validate-content [DIR]" checks the content alone; "sheet" prints a
    // spreadsheet export as JSON lines; "analytics" prints the stored analytics events; "map-preview" draws a map from
    // above. Empty: run the game.
    std::string command;
    std::string sheetFile;
    std::string sheetUrl;
    std::string sheetFormat = "csv";
    std::string sheetRange;
    int analyticsLast = 0;  // rows `analytics` prints, the last ones (0: all)
    int previewEnvironment = 0;  // "map-preview ENV FILE": the environment drawn
    std::string previewFile;     // and the PNG it is drawn to
};

// Parses argv; on --help or an error prints and returns false with `exitCode` set.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace holdout
