/*
 * Maps sound types and audio actions to their names, and type names back to values, through one
 * table indexed by the enum's number.
 */
#include "combat/AudioType.h"

#include <array>

namespace {

// Entry i must name the AudioType whose value is i, as both lookups rely on it: entry 7 is Rifle.
constexpr std::array<const char*, AUDIO_TYPE_COUNT> NAMES = {
    "None",         "Background", "PlayerDeath", "PlayerRevive",      "Click",          "ClickUpgrade",
    "Equip",        "Rifle",      "Shotgun",     "Uzi",               "Rocket",         "QuadRocket",
    "Flamethrower", "LaserGun",   "DroneRifle",  "CollectSingleCoin", "CollectAllCoin", "RebuildBarrier",
    "RebuildAllBarrier", "ChestFall", "ChestOpening", "ChestReward",
};

}  // namespace

const char* AudioTypeName(AudioType type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < AUDIO_TYPE_COUNT ? NAMES[static_cast<size_t>(i)] : "None";
}

// The match is exact and case-sensitive; on failure out is left untouched. "None" counts as a
// valid name.
bool AudioTypeFromName(std::string_view name, AudioType& out) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) {
            out = static_cast<AudioType>(i);
            return true;
        }
    }
    return false;
}

const char* AudioActionName(AudioAction action) {
    switch (action) {
        case AudioAction::Start: return "Start";
        case AudioAction::Pause: return "Pause";
        case AudioAction::Stop: return "Stop";
        case AudioAction::Restart: return "Restart";
    }
    return "Start";
}
