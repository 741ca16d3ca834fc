#pragma once
// The upgrade stations standing in the map: a coloured pad with a small sign model (a red
// cross for the player's stats, a gun, planks for the defences, a shield at a guard post) and
// the group of upgrade buttons that pops up at the bottom of the screen, where the play
// button stands (the HUD hides it in upgrade zones).
// Built as:  <station root>            at the layout's position
//              Zone                    PopScale, trigger, UpgradeInMap and the kind, the models
//              Upgrades                a screen canvas (the zone's pop would scale it)
//                Group                 PopScale: the popup group
//                  Upgrade<Stat>       Button, UpgradeButton and its IUpgradeStat
// Button names are unique in the scene so a tap can name them: "UpgradeHealth",
// "UpgradeSpeed", "UpgradeDamage", "UpgradeFireRate", "UpgradeBarrier", "UpgradeTrap",
// "UpgradeGuard<guard id>".
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class GuardController;
class UpgradeInMap;
enum class LayoutStationKind : int32_t;

class UpgradeStationPrefab {
public:
    static constexpr float ZONE_SIZE = 2.4f;  // the square the player stands in
    static constexpr float PAD_HEIGHT = 0.03f;
    // The HUD's sorting order: the group is enabled after the HUD, so it lies above it and
    // under the modal panels.
    static constexpr int GROUP_SORTING = 10;
    static constexpr float BUTTON_WIDTH = 230.0f;
    static constexpr float BUTTON_HEIGHT = 150.0f;
    static constexpr float BUTTON_GAP = 20.0f;
    static constexpr float GROUP_BOTTOM = 420.0f;  // where the play button stands

    static constexpr engine::Color STAT_PAD = engine::Color::Hex(0xE74C3C);
    static constexpr engine::Color GUN_PAD = engine::Color::Hex(0x3498DB);
    static constexpr engine::Color DEFENSE_PAD = engine::Color::Hex(0x8E6E3C);
    static constexpr engine::Color GUARD_PAD = engine::Color::Hex(0x1ABC9C);
    static constexpr engine::Color AVAILABLE = engine::Color::Hex(0x2EB85C);
    static constexpr engine::Color MAX = engine::Color::Hex(0x7F8C8D);
    static constexpr engine::Color ADS = engine::Color::Hex(0x8E44AD);

    // The station of a layout kind, named as MapPrefab names its place ("StationGun"...);
    // an empty prefab for the Locker (the wardrobe is not an upgrade station).
    // The name of a station kind\'s root object ("StationGun"...), also the place of the Locker.
    static const char* RootName(LayoutStationKind kind);
    static engine::Prefab Make(LayoutStationKind kind);
    // The station of one guard post: one button that levels `guard`. Instantiate it under
    // the post, as "StationGuard<guard id>"; it stands only once the guard is hired
    // (UpgradeGuardInMap).
    static engine::Prefab Guard(engine::Ref<GuardController> guard);
    // Adds the guard's station under his post object; the station's UpgradeInMap.
    static UpgradeInMap* AddGuardStation(GuardController& guard);

    // The station part of a station root, or nullptr.
    static UpgradeInMap* Find(const engine::GameObject& stationRoot);
    static std::string GuardButtonName(int32_t guardId) { return "UpgradeGuard" + std::to_string(guardId); }
};
