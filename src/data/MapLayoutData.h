#pragma once
// The authored layout of one environment's map (content/maps/env<N>.json) in metres on the
// ground plane: x to the right, z away from the camera, y up. Lists are indexed by position
// and the ids written in the file equal those positions; rooms, blockers, guard posts, traps
// and chests pair by position with the environment's default MapSaveData. Read and checked
// by MapLayout, registered as "MapLayout_<environment>"; the map manager builds the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/core/Asset.h"

struct LayoutPoint {
    float x = 0.0f;
    float z = 0.0f;
};

struct LayoutRect {
    LayoutPoint min;
    LayoutPoint max;
};

// A straight wall along x or along z. Its footprint is `thickness` across the line and
// exactly the segment along it, so walls meet by touching and a gap between two pieces on
// one line is a doorway.
struct LayoutWall {
    LayoutPoint from;
    LayoutPoint to;
    float thickness = 0.3f;
    float height = 2.5f;
};

struct LayoutRoom {
    int32_t id = 0;
    LayoutRect area;  // the floor the room covers; walls stand on its edges
    bool openAtStart = false;
};

// The paying zone on the doorway from room `fromRoomID` into the room it opens.
struct LayoutBlocker {
    int32_t id = 0;
    int32_t fromRoomID = 0;
    int32_t nextRoomID = 0;
    int32_t goldRequired = 0;
    LayoutPoint position;
    LayoutPoint size;                      // extent along x and z
    std::vector<int32_t> nextRoomBarrier;  // barrier ids of the room it opens
};

// Where a barrier looks: out of the base, towards its spawn box.
enum class LayoutFacing : int32_t { PlusX, MinusX, PlusZ, MinusZ };

struct LayoutSpawnBox {
    LayoutPoint center;
    LayoutPoint halfSize;  // zombies appear anywhere within centre +- halfSize
};

// A barrier closes a gap of an outer wall of its room; its depth is the wall's thickness.
struct LayoutBarrier {
    int32_t id = 0;
    int32_t roomID = 0;
    LayoutPoint position;  // the middle of the gap, on the wall's line
    float width = 0.0f;    // across the gap
    LayoutFacing facing = LayoutFacing::PlusZ;
    LayoutSpawnBox spawnBox;
};

enum class LayoutStationKind : int32_t { Stat, Gun, Defense, Locker };

struct LayoutStation {
    LayoutStationKind kind = LayoutStationKind::Stat;
    int32_t roomID = 0;
    LayoutPoint position;
};

struct LayoutGuardPost {
    int32_t id = 0;
    int32_t roomID = 0;
    LayoutPoint position;
};

struct LayoutTrap {
    int32_t id = 0;
    int32_t roomID = 0;
    LayoutPoint position;
};

struct LayoutChest {
    int32_t id = 0;
    int32_t roomID = 0;
    LayoutPoint position;
    ChestType chestType = ChestType::CurrencyChest;
    int32_t goldRewardAmount = 0;     // currency chests only
    int32_t diamondRewardAmount = 0;  // currency chests only
};

struct LayoutTeleportPad {
    int32_t id = 0;
    int32_t roomID = 0;
    LayoutPoint position;
    int32_t partner = 0;  // id of the pad it carries the player to
};

struct LayoutPedestal {
    int32_t roomID = 0;
    LayoutPoint position;
    WeaponID weaponID = WeaponID::Rifle;
};

// The colours of an environment, 0xRRGGBB ("#RRGGBB" in the file); left out, the first
// environment's.
struct LayoutPalette {
    uint32_t ground = 0x6E8B4E;     // the walkable ground around and under the base
    uint32_t surround = 0x637F46;   // the scenery past the ground's edge
    uint32_t roomFloor = 0xC9B99A;  // rooms with an even id
    uint32_t roomFloorAlt = 0xB8A888;
    uint32_t wall = 0x8A8F98;
    uint32_t prop = 0x9A6A3A;        // crates, barrels, cars: their body
    uint32_t propAccent = 0x5A3C22;  // their bands, lids and trims
    uint32_t foliage = 0x3F7A3A;     // tree crowns
};

enum class LayoutPropKind : int32_t { Crate, Barrel, Hay, Tree, Rock, Car, Container, COUNT };

// Scenery that stands in the way: solid for the player, an obstacle for the zombies' surface
// and for the gun's sight. In a room it shows with the room; outside (`roomID` -1) it
// stands on the ground the zombies cross, where it makes them walk round.
struct LayoutProp {
    LayoutPropKind kind = LayoutPropKind::Crate;
    int32_t roomID = -1;
    LayoutPoint position;  // the middle of its footprint
    LayoutPoint size;      // footprint along x and z
    float height = 1.0f;
};

// The values the map's wave spawner is authored with.
struct LayoutSpawner {
    float interval = 1.5f;  // seconds between two zombies of one kind
};

class MapLayoutData : public engine::Asset {
public:
    std::string file;  // the file it was read from
    int32_t environment = 0;
    LayoutSpawner zombieSpawner;
    LayoutPoint playerStart;
    std::vector<LayoutRect> floor;
    std::vector<LayoutWall> walls;
    std::vector<LayoutRoom> rooms;
    std::vector<LayoutBlocker> blockers;
    std::vector<LayoutBarrier> barriers;
    std::vector<LayoutStation> stations;
    std::vector<LayoutGuardPost> guardPosts;
    std::vector<LayoutTrap> traps;
    std::vector<LayoutChest> chests;
    std::vector<LayoutTeleportPad> teleportPads;
    std::vector<LayoutPedestal> weaponPedestals;
    LayoutPalette palette;
    std::vector<LayoutProp> props;

    // The name a prop kind has in the file ("Crate").
    static const char* PropKindName(LayoutPropKind kind);
    // Unit vector of a facing on the ground plane.
    static LayoutPoint Direction(LayoutFacing facing);
    // The registered layout of environment 0..2, or nullptr when the content has none.
    static const MapLayoutData* ForEnvironment(int environment);
};
