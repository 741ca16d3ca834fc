#pragma once
// The four remotely configured values, process-wide, at the values they hold before any
// fetch. The advertising facade reads the interstitial start level and capping time here.
// PLACEHOLDER for the fetch: the analytics and remote-configuration work adds the service
// that fills these from the (local) remote configuration; until then they keep these values.
#include <string>
#include <vector>

class RemoteConfigManager {
public:
    static constexpr int DEFAULT_INTERSTITIAL_CAPPING_TIME = 0;
    static constexpr int DEFAULT_INTERSTITIAL_START_LEVEL = 2;
    static constexpr bool DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME = true;

    static inline int interstitialCappingTime = DEFAULT_INTERSTITIAL_CAPPING_TIME;
    static inline int interstitialStartLevel = DEFAULT_INTERSTITIAL_START_LEVEL;
    static inline bool enableShowAOAOpenGame = DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME;
    static inline std::vector<int> levelRateGamePopUp;

    // Back to the values before any fetch.
    static void ResetToDefaults();
};
