#pragma once
// The whole environment built from its layout file: on the root the map manager, the
// navigation surface and the wave spawner; under it the ground (the walkable source and its
// model), the walls (solid on "Obstacles", navigation obstacles, models), one object per room
// "Room<id>" holding its floor, its own outer walls (walls on two rooms' edges stand with the
// map), its barriers (the combat barrier prefab in each doorway, spawn box from the layout),
// the blockers leading out of it (BlockerPrefab), its upgrade stations (UpgradeStationPrefab;
// a guard post carries its own), the wardrobe at a Locker station (LockerPrefab) and the
// places of guard posts and traps (built by their prefabs, each with its unlock stand),
// chests (ChestPrefab), pads, pedestals and the props standing in it (the props outside stand
// under "Props"); ground, floors, walls and props in the layout's palette; a dark cover over each
// room, taken away by the room's RoomObject when it opens; the player start; the zombie pool
// with the design data's kinds, each zombie
// dropping its currency when it dies; and the currency: the pools Gold and Diamond, the
// collector and the end-of-level bonus.
// Rooms wake active or not from the stored record (the map manager), and the surface is baked
// at the end of the frame in which the map was made.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class MapLayoutData;

class MapPrefab {
public:
    static constexpr const char* PLAYER_START = "PlayerStart";
    static constexpr const char* PROPS = "Props";       // the props outside the base
    static constexpr const char* ROOM_PREFIX = "Room";  // "Room<id>": the id is read from the fifth character on

    // Asset values of the map (how it is made, not design data).
    static constexpr int32_t ZOMBIES_PER_KIND = 10;  // made at start; the pools grow
    static constexpr int32_t GOLD_PIECES = 120;
    static constexpr int32_t DIAMOND_PIECES = 12;
    static constexpr float GROUND_DEPTH = 0.2f;        // the walkable slab under y = 0
    static constexpr float SURROUND_SIZE = 240.0f;     // scenery ground past the map's edge, never walked
    static constexpr float ROOM_FLOOR_HEIGHT = 0.01f;
    static constexpr float ROOM_COVER_HEIGHT = 0.015f;  // the dark cover over a closed room

    // Ground, floors, walls and prop bodies take the layout's palette; these keep their look.
    static constexpr engine::Color HAY = engine::Color::Hex(0xD8B548);
    static constexpr engine::Color BARK = engine::Color::Hex(0x6B4A2B);
    static constexpr engine::Color STONE = engine::Color::Hex(0x8A8D91);
    static constexpr engine::Color ROOM_COVER = engine::Color(0.12f, 0.14f, 0.16f, 0.55f);

    // `layout` must stay loaded while maps made from it live (it is read when each is made).
    // The map takes the id `environment` (the layout's own by default).
    static engine::Prefab Make(const MapLayoutData& layout, int environment = -1);
    // The map of environment 0..2 from its own layout; false with `error` saying why when the
    // content has none for it.
    static bool ForEnvironment(int environment, engine::Prefab& out, std::string& error);
    // The transform the scene builder puts the player on.
    static engine::Transform* PlayerStart(const engine::GameObject& mapRoot);
};
