/*
 * Gives names to the integers by which design data and progress refer to weapons, skins, their
 * states, currencies, skin bonuses and chests, with the number of values for three of the
 * enumerations.
 */
#pragma once
// Enumerations of the design data and the stored progress. Values are stored and
// authored: never renumber them.
#include <cstdint>

enum class WeaponID : int32_t {
    Rifle = 0,
    Shotgun = 1,
    Uzi = 2,
    Rocket = 3,
    QuadRocket = 4,
    Flamethrower = 5,
    DesertEagle = 6,
    LaserGun = 7,
};

enum class SkinID : int32_t {
    Default = 0,
    Cyborg = 1,
    Cowboy = 2,
    Police = 3,
    PinkGuy = 4,
    Gangster = 5,
    IronMan = 6,
};

enum class WeaponState : int32_t {
    Undiscovered = 0,
    Unlockable = 1,
    Unlocked = 2,
    Golden = 3,
};

enum class SkinState : int32_t {
    Undiscovered = 0,
    Unlockable = 1,
    Unlocked = 2,
};

enum class CurrencyType : int32_t {
    Gold = 0,
    Diamond = 1,
};

enum class SkinBonusType : int32_t {
    Health = 0,
    Speed = 1,
    Damage = 2,
    FireRate = 3,
    Gold = 4,
};

enum class ChestType : int32_t {
    DroneChest = 0,
    CurrencyChest = 1,
};

// These counts are kept by hand: WeaponID runs from 0 to 7, so adding a value 8 means raising this
// to 9.
constexpr int32_t WEAPON_ID_COUNT = 8;
constexpr int32_t SKIN_ID_COUNT = 7;
constexpr int32_t SKIN_BONUS_TYPE_COUNT = 5;
