#pragma once
// The game's sounds by name; values are stable (bindings and the console use them).
#include <cstdint>
#include <string_view>

enum class AudioType : int32_t {
    None = 0,
    Background = 1,
    PlayerDeath = 2,
    PlayerRevive = 3,
    Click = 4,
    ClickUpgrade = 5,
    Equip = 6,
    Rifle = 7,
    Shotgun = 8,
    Uzi = 9,
    Rocket = 10,
    QuadRocket = 11,
    Flamethrower = 12,
    LaserGun = 13,
    DroneRifle = 14,
    CollectSingleCoin = 15,
    CollectAllCoin = 16,
    RebuildBarrier = 17,
    RebuildAllBarrier = 18,
    ChestFall = 19,
    ChestOpening = 20,
    ChestReward = 21,
};

constexpr int32_t AUDIO_TYPE_COUNT = 22;

enum class AudioAction : int32_t { Start = 0, Pause = 1, Stop = 2, Restart = 3 };

const char* AudioTypeName(AudioType type);
// False when the name is not one of AudioTypeName's.
bool AudioTypeFromName(std::string_view name, AudioType& out);
const char* AudioActionName(AudioAction action);
