#pragma once
// Command-line options of the holdout binary.
#include <string>

namespace holdout {

struct Options {
    bool headless = false;
    bool console = false;
    std::string dataDir;
    uint64_t seed = 1;
    float seconds = 3.0f;  // headless run length in game seconds without a console
    int autoplay = 0;
    std::string screenshot;
    float screenshotAfter = 1.0f;
    bool quiet = false;
};

// Parses argv; on --help or an error prints and returns false with `exitCode` set.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace holdout
