#include "services/RemoteConfigManager.h"

void RemoteConfigManager::ResetToDefaults() {
    interstitialCappingTime = DEFAULT_INTERSTITIAL_CAPPING_TIME;
    interstitialStartLevel = DEFAULT_INTERSTITIAL_START_LEVEL;
    enableShowAOAOpenGame = DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME;
    levelRateGamePopUp.clear();
}
