// The remote configuration reader on any answer: an answer is read whole or not at all. A
// refused one changes nothing and says why in one bounded line; a read one leaves every
// value in its range and the source named.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigManager.h"

namespace {

constexpr size_t MAX_PROBLEM_BYTES = 512;

struct Values {
    int capping;
    int startLevel;
    bool aoa;
    std::vector<int> levels;
    std::string source;
    bool operator==(const Values&) const = default;
};

Values Now() {
    using R = RemoteConfigManager;
    return {R::interstitialCappingTime, R::interstitialStartLevel, R::enableShowAOAOpenGame, R::levelRateGamePopUp,
            R::source};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    using R = RemoteConfigManager;
    R::ResetToDefaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Values before = Now();
    std::string error;
    if (!R::ReadValues(text, "remote_config.json", error)) {
        fuzz::Check(Now() == before, "a refused answer changes nothing");
        fuzz::CheckErrorLine(error, MAX_PROBLEM_BYTES, "a refused answer says why in one bounded line");
        return 0;
    }
    fuzz::Check(error.empty() && R::source == "remote_config.json", "a read answer names its source");
    fuzz::Check(R::interstitialCappingTime >= 0 && R::interstitialCappingTime <= R::MAX_CAPPING_SECONDS,
                "the capping time is in range");
    fuzz::Check(R::interstitialStartLevel >= 0 && R::interstitialStartLevel <= R::MAX_LEVEL,
                "the start level is in range");
    for (const int level : R::levelRateGamePopUp)
        fuzz::Check(level >= 1 && level <= R::MAX_LEVEL, "a rating level is in range");
    // The values as `remote` shows them, handed out as text the way remote services do, read back the same.
    const Values read = Now();
    nlohmann::json shown = nlohmann::json::object();
    for (const char* key : {RemoteConfigKeys::AD_CAPPING_TIME, RemoteConfigKeys::INTERS_START_LEVEL,
                            RemoteConfigKeys::ENABLE_AOA_OPENGAME, RemoteConfigKeys::POPUP_RATE_US_LEVEL})
        shown[key] = R::GetConfigValue(key);
    fuzz::Check(R::ReadValues(shown.dump(), "remote_config.json", error) && Now() == read,
                "the values shown read back the same", shown.dump());
    return 0;
}
