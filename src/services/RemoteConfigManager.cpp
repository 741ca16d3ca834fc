/*
 * Turns a JSON answer into the process-wide remote values and gives those values back as text.
 * ReadValues parses and checks everything into locals and assigns the shared statics only at the
 * end, so a bad answer leaves them alone. The source field then decides whether GetConfigValue
 * reports the registered defaults or the live values.
 */
#include "services/RemoteConfigManager.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "data/JsonText.h"
#include "services/RemoteConfigKeys.h"

namespace {

using Json = nlohmann::json;

// A whole number within [lo, hi], given as a number or as its decimal text (remote services
// hand every value out as text).
bool ReadInt(const Json& v, int lo, int hi, int& out) {
    // Wider than int, so a number too large for int is still read correctly and then fails the
    // range check.
    long long n = 0;
    if (v.is_number_integer()) {
        n = v.get<long long>();
    } else if (v.is_string()) {
        const std::string& t = v.get_ref<const std::string&>();
        const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
        // The parse must use up the whole text, so "12a", " 12" and "+12" are all refused, as is a
        // number too large for long long.
        if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size()) return false;
    } else {
        return false;
    }
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

bool ReadBool(const Json& v, bool& out) {
    // Only the exact lower-case words count as text. "True" and the number 1 are refused.
    if (v.is_boolean()) out = v.get<bool>();
    else if (v == "true") out = true;
    else if (v == "false") out = false;
    else return false;
    return true;
}

// "5,10,15": every piece a level number; an empty text is an empty list.
bool ReadLevels(const std::string& text, std::vector<int>& out) {
    // On failure the list keeps the pieces read so far, so a caller must drop it when this returns
    // false.
    out.clear();
    if (text.empty()) return true;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        // For "5,10" the first piece is "5" and the search goes on from index 2, where no comma is
        // left and "10" ends the list. A trailing comma gives an empty piece, which ReadInt
        // refuses.
        const std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int level = 0;
        if (!ReadInt(Json(piece), 1, RemoteConfigManager::MAX_LEVEL, level)) return false;
        out.push_back(level);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

}  // namespace

void RemoteConfigManager::ResetToDefaults() {
    interstitialCappingTime = DEFAULT_INTERSTITIAL_CAPPING_TIME;
    interstitialStartLevel = DEFAULT_INTERSTITIAL_START_LEVEL;
    enableShowAOAOpenGame = DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME;
    // The list is left empty, not filled with the default levels. Their text comes from
    // DefaultValue while the source is the defaults.
    levelRateGamePopUp.clear();
    source = FROM_DEFAULTS;
    lastProblem.clear();
}

bool RemoteConfigManager::ReadValues(const std::string& text, const std::string& origin, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    const Json answer = Json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        error = origin + " is not a JSON object of remote values";
        return false;
    }
    using namespace RemoteConfigKeys;
    // The locals start from the defaults and not from the current values. If one answer sets the
    // capping to 60 and the next leaves it out, it goes back to 0.
    int capping = DEFAULT_INTERSTITIAL_CAPPING_TIME, startLevel = DEFAULT_INTERSTITIAL_START_LEVEL;
    bool aoa = DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME;
    std::vector<int> levels;
    const auto bad = [&](const char* key, const std::string& what) {
        // Cut: the reason is logged and answered by `remote`, and the value may be most of the answer.
        error = origin + ": " + Quoted(key) + " " + what + ", got " + JsonText::Shown(answer[key]);
        return false;
    };
    if (answer.contains(AD_CAPPING_TIME) && !ReadInt(answer[AD_CAPPING_TIME], 0, MAX_CAPPING_SECONDS, capping))
        return bad(AD_CAPPING_TIME, "must be whole seconds from 0 to " + std::to_string(MAX_CAPPING_SECONDS));
    if (answer.contains(INTERS_START_LEVEL) && !ReadInt(answer[INTERS_START_LEVEL], 0, MAX_LEVEL, startLevel))
        return bad(INTERS_START_LEVEL, "must be a level number from 0 to " + std::to_string(MAX_LEVEL));
    if (answer.contains(ENABLE_AOA_OPENGAME) && !ReadBool(answer[ENABLE_AOA_OPENGAME], aoa))
        return bad(ENABLE_AOA_OPENGAME, "must be true or false");
    const Json& popup = answer.contains(POPUP_RATE_US_LEVEL) ? answer[POPUP_RATE_US_LEVEL] : Json(DEFAULT_POPUP_RATE_US_LEVEL);
    if (!popup.is_string() || !ReadLevels(popup.get<std::string>(), levels))
        return bad(POPUP_RATE_US_LEVEL, "must be level numbers joined by commas, as \"5,10,15\"");
    // Nothing from here on can refuse the answer, so the values change together.
    interstitialCappingTime = capping;
    interstitialStartLevel = startLevel;
    enableShowAOAOpenGame = aoa;
    // Replaced, not appended to: a second answer must not list every level twice.
    levelRateGamePopUp = std::move(levels);
    source = origin;
    lastProblem.clear();
    return true;
}

std::string RemoteConfigManager::DefaultValue(const std::string& key) {
    using namespace RemoteConfigKeys;
    if (key == AD_CAPPING_TIME) return std::to_string(DEFAULT_INTERSTITIAL_CAPPING_TIME);
    if (key == INTERS_START_LEVEL) return std::to_string(DEFAULT_INTERSTITIAL_START_LEVEL);
    if (key == ENABLE_AOA_OPENGAME) return DEFAULT_ENABLE_SHOW_AOA_OPEN_GAME ? "true" : "false";
    if (key == POPUP_RATE_US_LEVEL) return DEFAULT_POPUP_RATE_US_LEVEL;
    return "";
}

std::string RemoteConfigManager::GetConfigValue(const std::string& key) {
    using namespace RemoteConfigKeys;
    // Needed for the level list, which is empty after a reset although its default is not.
    if (source == FROM_DEFAULTS) return DefaultValue(key);
    if (key == AD_CAPPING_TIME) return std::to_string(interstitialCappingTime);
    if (key == INTERS_START_LEVEL) return std::to_string(interstitialStartLevel);
    if (key == ENABLE_AOA_OPENGAME) return enableShowAOAOpenGame ? "true" : "false";
    if (key == POPUP_RATE_US_LEVEL) {
        std::string text;
        // Rebuilds the form ReadLevels accepts: 5 and 10 give "5,10", and an empty list gives an
        // empty text.
        for (const int level : levelRateGamePopUp) text += (text.empty() ? "" : ",") + std::to_string(level);
        return text;
    }
    return "";
}
