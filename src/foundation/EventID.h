/*
 * Numbers the events of the bus from 0 to 28 and declares the lookup from an id to its printable
 * name.
 */
#pragma once
#include <cstdint>

// Game-wide events of the bus. Values are stable: the table is shared by every component.
enum class EventID : int32_t {
    None = 0,
    StartGameLevel = 1,
    EndGameLevel = 2,
    EndGameLevelData = 3,
    Revive = 4,
    Dead = 5,
    ChangeWeapon = 6,
    ChangeSkin = 7,
    RestoreFullHealth = 8,
    ZombieDead = 9,
    UpgradeWeaponGlobal = 10,
    UpgradeStat = 11,
    UpgradeDefense = 12,
    UpgradeBarrier = 13,
    UpgradeTrap = 14,
    RebuildBarrier = 15,
    RebuildAllBarrier = 16,
    InUpgradeZone = 17,
    OutUpgradeZone = 18,
    EnterTeleport = 19,
    ExitTeleport = 20,
    PopUpBonusGold = 21,
    DismissBonusCurrency = 22,
    TryWeapon = 23,
    GoldChange = 24,
    DiamondChange = 25,
    RestoreSingleHealth = 26,
    BonusSpeed = 27,
    DismissBonusSpeed = 28,
};

// One past the last value: 28 + 1 = 29, None included. It sizes the name table of EventIDName, so
// it must grow with the enum.
constexpr int32_t EVENT_ID_COUNT = 29;

const char* EventIDName(EventID id);
