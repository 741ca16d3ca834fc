#pragma once
// Makes an empty place of the map a guard post: on the post GuardController, GuardUI,
// GuardWeapon and GuardSkin; the guard's figure (a humanoid in his level's outfit, a helmet,
// the gun held out, NpcController on his animator) with a rifle as the player's, obstacles
// ignored; the floor markers (a grey ring under the stand before hiring, a blue ring with his
// level once hired); and the stand object "Stand" carrying UnlockGuard. The outfits named by
// the design data are defined here, one flat colour per level.
// The design data must be loaded when it is built (the guard's weapon record, the outfits).
#include <string>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
}
class GuardController;
class UpgradeInMap;

class GuardPrefab {
public:
    static constexpr const char* MODEL = "Guard";
    static constexpr const char* GUN = "Gun";
    static constexpr const char* STAND = "Stand";
    static constexpr int WEAPON_ID = 0;           // the rifle
    static constexpr float SCAN_INTERVAL = 0.5f;  // seconds between target scans
    static constexpr float MARKER_DIAMETER = 1.8f;
    static constexpr float BADGE_HEIGHT = 2.35f;  // the level badge over the head

    static constexpr engine::Color HELMET = engine::Color::Hex(0x4B5320);
    static constexpr engine::Color PANTS = engine::Color::Hex(0x3B3F2E);
    static constexpr engine::Color FOR_HIRE = engine::Color(0.55f, 0.55f, 0.58f, 0.6f);
    static constexpr engine::Color HIRED = engine::Color(0.24f, 0.52f, 0.95f, 0.65f);

    // The colour of a level's outfit (1 = hired), past the table a hue of its own.
    static engine::Color OutfitColor(int level);
    // Defines the design data's guard outfits; later calls change nothing that is the same.
    static void DefineOutfits();

    // `post` becomes a guard post; its guard's id and level are set by the caller and the map.
    static GuardController* Attach(engine::GameObject& post);
    // The post's unlock stand: the object that carries its UnlockGuard, where the stand's pad
    // and popup go (UnlockObjectPrefab::Attach on it). Null when the post has none.
    static engine::GameObject* Stand(const GuardController& guard);
    // Hands the post its station (made by UpgradeStationPrefab::AddGuardStation): the marker
    // closes it at the cap, and a purchase there (which has set the new level) plays the
    // shrink-and-grow, then the cap check.
    static void WireStation(GuardController& guard, UpgradeInMap& station);
};
