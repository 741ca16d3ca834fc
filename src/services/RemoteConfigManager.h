#pragma once
// The four remotely configured values, process-wide, at the values they hold before any
// fetch. The advertising facade reads the interstitial start level and capping time here,
// the rating prompt the levels it asks at.
// An answer is read whole or not at all: a value of the wrong type or range keeps every
// value as it was, and the reason is kept for `remote` and logged.
#include <string>
#include <vector>

class RemoteConfigManager {
public:
    static constexpr int DEFAULT_INTERSTITIAL_CAPPING_TIME = 0;
    static constexpr int DEFAULT_INTERSTITIAL_START_LEVEL = 2;
    static constexpr bool DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME = true;
    static constexpr const char* DEFAULT_POPUP_RATE_US_LEVEL = "5,10,15,20,25,30,35,40,45,50,55,60,65";
    static constexpr int MAX_CAPPING_SECONDS = 86400;
    static constexpr int MAX_LEVEL = 100000;
    static constexpr const char* FROM_DEFAULTS = "defaults";

    static inline int interstitialCappingTime = DEFAULT_INTERSTITIAL_CAPPING_TIME;
    static inline int interstitialStartLevel = DEFAULT_INTERSTITIAL_START_LEVEL;
    static inline bool enableShowAOAOpenGame = DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME;
    static inline std::vector<int> levelRateGamePopUp;

    // Where the values came from: FROM_DEFAULTS or the file or address of the last answer read.
    static inline std::string source = FROM_DEFAULTS;
    // Why the last answer was not read ("" when it was).
    static inline std::string lastProblem;

    // Back to the values before any fetch.
    static void ResetToDefaults();
    // Reads an answer (a JSON object of the keys); false with the reason in `error`, nothing changed.
    // A key the answer leaves out takes its registered default.
    static bool ReadValues(const std::string& text, const std::string& origin, std::string& error);
    // The registered default of a key as text, "" for a key without one.
    static std::string DefaultValue(const std::string& key);
    // The current value of one of the four keys as text, else its default.
    static std::string GetConfigValue(const std::string& key);
};
