/*
 * Turns a map layout into a prefab whose build function makes the object tree when it is run.
 * ForEnvironment finds the layout and passes it to Make, whose function calls Build on the new
 * root. Build works in order of need: rooms before what stands in them, barriers before the
 * blockers that name them, blockers before the room states that search for them. The MapManager on
 * the root collects the finished pieces in lists that are looked up by position, so ids in the
 * layout must match their place in its lists.
 */
#include "base/MapPrefab.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Blocker.h"
#include "base/BlockerPrefab.h"
#include "base/Chest.h"
#include "base/ChestPrefab.h"
#include "base/CollectibleBonus.h"
#include "base/CollectibleCollector.h"
#include "base/CollectiblePrefab.h"
#include "base/GuardController.h"
#include "base/GunFloat.h"
#include "base/GunFloatPrefab.h"
#include "base/LockerPrefab.h"
#include "base/GuardPrefab.h"
#include "base/MapManager.h"
#include "base/RoomObject.h"
#include "base/Teleport.h"
#include "base/TeleportPrefab.h"
#include "base/Trap.h"
#include "base/TrapPrefab.h"
#include "base/UnlockObjectPrefab.h"
#include "base/UpgradeStationPrefab.h"
#include "base/ZombieCollectibleDrop.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/BarrierPrefab.h"
#include "combat/Billboard.h"
#include "combat/Health.h"
#include "combat/ZombiePrefab.h"
#include "data/MapLayoutData.h"
#include "data/MapObjectLevelLimitation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "foundation/ObjectPooler.h"
#include "gameplay/GameLayers.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::GameObject;
using engine::Transform;

namespace {

constexpr float ON_LINE = 0.01f;  // a wall this close to a room's edge stands on it

glm::vec3 At(const LayoutPoint& p, float y = 0.0f) { return {p.x, y, p.z}; }

GameObject* Child(const std::string& name, Transform& parent, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition(position);
    return o;
}

// `size` and `center` are in the object's own space. Walls and props give the same pair to their
// BoxCollider, so what the navigation surface avoids and what is solid agree.
engine::NavSource* Source(GameObject& o, engine::NavSource::Kind kind, const glm::vec3& size, const glm::vec3& center) {
    auto* s = o.AddComponent<engine::NavSource>();
    s->kind = kind;
    s->size = size;
    s->center = center;
    return s;
}

// A wall runs along x when its ends differ in z by less than ON_LINE, and is otherwise handled as
// running along z, so layout walls must be parallel to one of the two axes.
bool AlongX(const LayoutWall& w) { return std::fabs(w.from.z - w.to.z) < ON_LINE; }

// Whether the wall lies on an edge of the rect, over more than a touch.
bool OnEdge(const LayoutWall& w, const LayoutRect& r) {
    // The test is done in one dimension: `line` is the wall's fixed coordinate and lo..hi its
    // span, sorted because `from` and `to` may come in either order.
    const bool alongX = AlongX(w);
    const float line = alongX ? w.from.z : w.from.x;
    const float lo = alongX ? std::min(w.from.x, w.to.x) : std::min(w.from.z, w.to.z);
    const float hi = alongX ? std::max(w.from.x, w.to.x) : std::max(w.from.z, w.to.z);
    const float edgeA = alongX ? r.min.z : r.min.x;
    const float edgeB = alongX ? r.max.z : r.max.x;
    if (std::fabs(line - edgeA) > ON_LINE && std::fabs(line - edgeB) > ON_LINE) return false;
    const float spanLo = alongX ? r.min.x : r.min.z;
    const float spanHi = alongX ? r.max.x : r.max.z;
    // The shared length must exceed the wall's thickness, so meeting at a corner does not count.
    // For a wall from (0, 5) to (10, 5), 0.3 thick, a room spanning x 0 to 10 shares 10 and
    // matches, while its neighbour spanning 10 to 20 shares 0 and does not.
    return std::min(hi, spanHi) - std::max(lo, spanLo) > w.thickness;
}

// The one room whose edge the wall stands on, or -1 (on two rooms' edges, or on none).
int OwnerRoom(const LayoutWall& w, const std::vector<LayoutRoom>& rooms) {
    // The search goes on after the first match because a second one changes the answer: a wall
    // between two rooms counts 2 and gives -1, so it still stands when one of them is inactive.
    int owner = -1, count = 0;
    for (const LayoutRoom& r : rooms) {
        if (!OnEdge(w, r.area)) continue;
        owner = r.id;
        ++count;
    }
    return count == 1 ? owner : -1;
}

engine::Color Paint(uint32_t rgb) { return engine::Color::Hex(rgb); }

void BuildGround(GameObject& root, const MapLayoutData& layout) {
    GameObject* ground = Child("Ground", root.GetTransform());
    for (size_t i = 0; i < layout.floor.size(); ++i) {
        const LayoutRect& r = layout.floor[i];
        const glm::vec3 size{r.max.x - r.min.x, MapPrefab::GROUND_DEPTH, r.max.z - r.min.z};
        const glm::vec3 center{(r.min.x + r.max.x) * 0.5f, 0.0f, (r.min.z + r.max.z) * 0.5f};
        GameObject* slab = Child("Floor" + std::to_string(i), ground->GetTransform(), center);
        // The slab hangs below its object: with GROUND_DEPTH 0.2 its middle is at y -0.1, which
        // puts the top face at y = 0, where layout points are placed.
        const glm::vec3 under{0.0f, -MapPrefab::GROUND_DEPTH * 0.5f, 0.0f};
        Source(*slab, engine::NavSource::Kind::Walkable, size, under);
        ModelKit::AddShape("Model", slab->GetTransform(), under, size, Paint(layout.palette.ground));
    }
    // So the camera never looks past the world; just under the floor, with no nav source.
    const glm::vec3 around{MapPrefab::SURROUND_SIZE, MapPrefab::GROUND_DEPTH, MapPrefab::SURROUND_SIZE};
    ModelKit::AddShape("Surround", ground->GetTransform(), {0.0f, -MapPrefab::GROUND_DEPTH * 0.5f - 0.02f, 0.0f},
                       around, Paint(layout.palette.surround));
}

void BuildWall(size_t index, const LayoutWall& w, Transform& parent, const engine::Color& color) {
    const bool alongX = AlongX(w);
    const float length = alongX ? std::fabs(w.to.x - w.from.x) : std::fabs(w.to.z - w.from.z);
    // The object is not rotated; length and thickness swap axes instead. A wall 10 long and 0.3
    // thick measures 10 by 0.3 in x and z when it runs along x, and 0.3 by 10 along z.
    const glm::vec3 size = alongX ? glm::vec3(length, w.height, w.thickness) : glm::vec3(w.thickness, w.height, length);
    const glm::vec3 mid{(w.from.x + w.to.x) * 0.5f, 0.0f, (w.from.z + w.to.z) * 0.5f};
    GameObject* wall = Child("Wall" + std::to_string(index), parent, mid);
    wall->SetLayer(GameLayers::OBSTACLES);
    const glm::vec3 center{0.0f, w.height * 0.5f, 0.0f};
    Source(*wall, engine::NavSource::Kind::Obstacle, size, center);
    auto* solid = wall->AddComponent<engine::BoxCollider>();
    solid->SetSize(size);
    solid->SetCenter(center);
    ModelKit::AddShape("Model", wall->GetTransform(), center, size, color);
}

// The look of a prop: a few shapes in the palette's colours over its footprint.
void AddPropModel(const LayoutProp& q, Transform& t, const LayoutPalette& palette) {
    using engine::BuiltinMesh;
    // Parts are fractions of the footprint and height, measured up from the ground. Whatever the
    // kind looks like, the prop is solid as the one plain box that BuildProp gives it.
    const float sx = q.size.x, sz = q.size.z, h = q.height;
    const engine::Color body = Paint(palette.prop), accent = Paint(palette.propAccent);
    switch (q.kind) {
        case LayoutPropKind::Crate:
            ModelKit::AddShape("Body", t, {0.0f, h * 0.5f, 0.0f}, {sx, h, sz}, body);
            ModelKit::AddShape("Band", t, {0.0f, h * 0.55f, 0.0f}, {sx * 1.02f, h * 0.12f, sz * 1.02f}, accent);
            break;
        case LayoutPropKind::Barrel:
            ModelKit::AddShape("Body", t, {0.0f, h * 0.5f, 0.0f}, {sx, h, sz}, body, BuiltinMesh::Cylinder);
            ModelKit::AddShape("Ring", t, {0.0f, h * 0.75f, 0.0f}, {sx * 1.04f, h * 0.08f, sz * 1.04f}, accent,
                               BuiltinMesh::Cylinder);
            break;
        case LayoutPropKind::Hay:
            ModelKit::AddShape("Body", t, {0.0f, h * 0.5f, 0.0f}, {sx, h, sz}, MapPrefab::HAY);
            ModelKit::AddShape("Twine", t, {0.0f, h * 0.5f, 0.0f}, {sx * 1.02f, h * 1.02f, sz * 0.08f}, accent);
            break;
        case LayoutPropKind::Tree:
            // For a tree 4 high the trunk reaches from 0 to 2 and the crown from 1.2 to 4, so the
            // crown hides the trunk's top. The shorter footprint side sets both trunk widths,
            // which keeps it round when sx and sz differ.
            ModelKit::AddShape("Trunk", t, {0.0f, h * 0.25f, 0.0f},
                               {0.3f * std::min(sx, sz), h * 0.5f, 0.3f * std::min(sx, sz)}, MapPrefab::BARK,
                               BuiltinMesh::Cylinder);
            ModelKit::AddShape("Crown", t, {0.0f, h * 0.65f, 0.0f}, {sx, h * 0.7f, sz}, Paint(palette.foliage),
                               BuiltinMesh::Sphere);
            break;
        case LayoutPropKind::Rock:
            ModelKit::AddShape("Body", t, {0.0f, h * 0.4f, 0.0f}, {sx, h, sz}, MapPrefab::STONE, BuiltinMesh::Sphere);
            break;
        case LayoutPropKind::Car:
            // The body spans 0.075 to 0.525 of the height and the cabin 0.52 to 0.92, so they just
            // meet. The longer footprint side counts as the car's length, and the cabin takes half
            // of it.
            ModelKit::AddShape("Body", t, {0.0f, h * 0.3f, 0.0f}, {sx, h * 0.45f, sz}, body);
            ModelKit::AddShape(
                "Cabin", t, {0.0f, h * 0.72f, 0.0f},
                sx > sz ? glm::vec3(sx * 0.5f, h * 0.4f, sz * 0.9f) : glm::vec3(sx * 0.9f, h * 0.4f, sz * 0.5f),
                accent);
            break;
        case LayoutPropKind::Container:
            ModelKit::AddShape("Body", t, {0.0f, h * 0.5f, 0.0f}, {sx, h, sz}, body);
            ModelKit::AddShape("Roof", t, {0.0f, h + 0.03f, 0.0f}, {sx * 0.96f, 0.06f, sz * 0.96f}, accent);
            break;
        case LayoutPropKind::COUNT: break;
    }
}

// A prop is solid like a wall: it blocks the player, the surface and the gun's sight.
void BuildProp(size_t index, const LayoutProp& q, Transform& parent, const LayoutPalette& palette) {
    GameObject* prop = Child("Prop" + std::to_string(index), parent, At(q.position));
    prop->SetLayer(GameLayers::OBSTACLES);
    const glm::vec3 size{q.size.x, q.height, q.size.z};
    const glm::vec3 center{0.0f, q.height * 0.5f, 0.0f};
    Source(*prop, engine::NavSource::Kind::Obstacle, size, center);
    auto* solid = prop->AddComponent<engine::BoxCollider>();
    solid->SetSize(size);
    solid->SetCenter(center);
    AddPropModel(q, prop->GetTransform(), palette);
}

Barrier* BuildBarrier(const LayoutBarrier& b, Transform& room) {
    BarrierPrefab::Shape shape;
    shape.doorWidth = b.width;
    const LayoutPoint out = MapLayoutData::Direction(b.facing);
    GameObject* root = engine::Instantiate(BarrierPrefab::Make(shape), At(b.position),
                                           Transform::LookRotation({out.x, 0.0f, out.z}), &room);
    root->SetName("Barrier" + std::to_string(b.id));
    Barrier* barrier = BarrierPrefab::Find(*root);
    // The layout gives the spawn box's centre in map coordinates, not relative to the doorway, so
    // it is set with SetPosition once the barrier has been placed and turned. The half size is
    // copied as given, without turning it for `facing`.
    if (Transform* box = barrier->spawnBox.Get()) box->SetPosition(At(b.spawnBox.center));
    barrier->halfSize = {b.spawnBox.halfSize.x, 0.0f, b.spawnBox.halfSize.z};
    return barrier;
}

GameObject* Place(const std::string& name, Transform& room, const LayoutPoint& p) { return Child(name, room, At(p)); }

// Each room shows the blockers leading out of it when it opens, and takes away the dark cover
// that marks it closed (the covers stand with the map, so they show while their room is off).
void BuildRoomStates(GameObject& root, const MapLayoutData& layout, const std::vector<Transform*>& rooms,
                     const MapManager& map) {
    GameObject* covers = Child("RoomCovers", root.GetTransform());
    for (size_t i = 0; i < rooms.size(); ++i) {
        const LayoutRect& a = layout.rooms[i].area;
        const glm::vec3 size{a.max.x - a.min.x, MapPrefab::ROOM_FLOOR_HEIGHT, a.max.z - a.min.z};
        // At height 0.015 and 0.01 thick, the cover fills y 0.01 to 0.02, directly on top of the
        // room's floor, which fills 0 to 0.01.
        const glm::vec3 center{(a.min.x + a.max.x) * 0.5f, MapPrefab::ROOM_COVER_HEIGHT, (a.min.z + a.max.z) * 0.5f};
        GameObject* cover = Child("Cover" + std::to_string(layout.rooms[i].id), covers->GetTransform());
        ModelKit::AddShape("Model", cover->GetTransform(), center, size, MapPrefab::ROOM_COVER);
        auto* state = rooms[i]->GetGameObject().AddComponent<RoomObject>();
        state->refObject = &rooms[i]->GetGameObject();
        state->hiddenObjects.emplace_back(cover);
        // A blocker belongs to the room it is parented to, which Build makes the one it leads out
        // of. The blockers must be in `map.blocker` before this runs, or the room would have none
        // to show.
        for (const engine::Ref<Blocker>& b : map.blocker)
            if (b && b->GetTransform().GetParent() == rooms[i]) state->popUpObjects.emplace_back(&b->GetGameObject());
    }
}

// The pads with their partners (ids are list positions, checked by the layout's validation),
// sharing one black panel.
void BuildPads(GameObject& root, const MapLayoutData& layout, const std::vector<Transform*>& rooms, MapManager& map) {
    if (layout.teleportPads.empty()) return;
    UITeleport* screen = TeleportPrefab::Screen(root.GetTransform());
    std::vector<Teleport*> pads(layout.teleportPads.size(), nullptr);
    for (const LayoutTeleportPad& p : layout.teleportPads) {
        const size_t at = static_cast<size_t>(p.id);
        if (at >= pads.size()) continue;
        pads[at] = TeleportPrefab::Attach(
            *Place("TeleportPad" + std::to_string(p.id), *rooms[static_cast<size_t>(p.roomID)], p.position), *screen);
        pads[at]->id = p.id;
    }
    // Partners are linked in a second pass because a partner may come later in the list: with pads
    // 0 and 1 paired, pad 1 does not exist yet while pad 0 is made.
    for (const LayoutTeleportPad& p : layout.teleportPads) {
        const size_t at = static_cast<size_t>(p.id), partner = static_cast<size_t>(p.partner);
        if (at < pads.size() && partner < pads.size() && pads[at]) pads[at]->otherTeleport = pads[partner];
    }
    // Appended from `pads` and not from the layout, so the map's list is in id order whatever
    // order the layout has.
    for (Teleport* pad : pads) map.teleport.emplace_back(pad);
}

void BuildZombiePool(GameObject& root) {
    GameObject* o = Child("ZombiePool", root.GetTransform());
    auto* pool = o->AddComponent<ZombieObjectPooler>();
    std::vector<engine::Prefab> kinds;
    ZombiePrefab::ForDesignData(kinds);
    for (engine::Prefab& kind : kinds) {
        ObjectPoolZombie item;
        item.objectToPool.name = kind.name;
        // Wraps the kind's own build so that a pooled zombie gets its currency drop after its body
        // is made. The function is moved out of `kind`, which must not be used to build
        // afterwards.
        item.objectToPool.build = [body = std::move(kind.build)](GameObject& zombie) {
            body(zombie);
            ZombieCollectibleDrop::Attach(zombie);
        };
        item.amountToPool = MapPrefab::ZOMBIES_PER_KIND;
        pool->zombiesToPool.push_back(std::move(item));
    }
}

void BuildCurrency(GameObject& root) {
    GameObject* o = Child("Collectibles", root.GetTransform());
    auto* pooler = o->AddComponent<ObjectPooler>();
    pooler->itemsToPool.emplace_back(CollectiblePrefab::Coin(), MapPrefab::GOLD_PIECES, true);
    pooler->itemsToPool.emplace_back(CollectiblePrefab::Diamond(), MapPrefab::DIAMOND_PIECES, true);
    o->AddComponent<CollectibleCollector>();
    o->AddComponent<CollectibleBonus>();
}

void Build(GameObject& root, const MapLayoutData& layout, int environment) {
    Transform& t = root.GetTransform();
    // First on the root: it wakes before anything of the map.
    auto* map = root.AddComponent<MapManager>();
    auto* surface = root.AddComponent<engine::NavSurface>();
    auto* spawner = root.AddComponent<ZombieSpawner>();
    spawner->interval = layout.zombieSpawner.interval;
    map->id = environment;
    map->mapLimitation = MapObjectLevelLimitation::ForEnvironment(environment);
    map->navSurface = surface;
    map->zombieSpawner = spawner;
    map->blockerAnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The room reaches 1.08 of its size at 0.7 of the curve and settles back to exactly 1 at the
    // end.
    map->roomAnimCurve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.5f}, {0.7f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});  // a little overshoot

    BuildGround(root, layout);
    std::vector<Transform*> rooms;
    for (const LayoutRoom& r : layout.rooms) {
        // The room object stays at the map's origin and the floor's place goes into its model, so
        // what is later put in the room can use layout coordinates directly. From here on a room
        // id is an index into `rooms`, so the layout must list its rooms as 0, 1, 2 and so on.
        GameObject* room = Child(MapPrefab::ROOM_PREFIX + std::to_string(r.id), t);
        const glm::vec3 size{r.area.max.x - r.area.min.x, MapPrefab::ROOM_FLOOR_HEIGHT, r.area.max.z - r.area.min.z};
        const glm::vec3 center{(r.area.min.x + r.area.max.x) * 0.5f, MapPrefab::ROOM_FLOOR_HEIGHT * 0.5f,
                               (r.area.min.z + r.area.max.z) * 0.5f};
        ModelKit::AddShape("Floor", room->GetTransform(), center, size,
                           Paint(r.id % 2 ? layout.palette.roomFloorAlt : layout.palette.roomFloor));
        rooms.push_back(&room->GetTransform());
        map->room.emplace_back(room);
    }
    GameObject* walls = Child("Walls", t);
    for (size_t i = 0; i < layout.walls.size(); ++i) {
        const int owner = OwnerRoom(layout.walls[i], layout.rooms);
        BuildWall(i, layout.walls[i], owner >= 0 ? *rooms[static_cast<size_t>(owner)] : walls->GetTransform(),
                  Paint(layout.palette.wall));
    }
    GameObject* props = nullptr;
    for (size_t i = 0; i < layout.props.size(); ++i) {
        const LayoutProp& q = layout.props[i];
        // Made at the first prop outside the rooms, so a map without one has no such object. The
        // next line relies on this: with a negative roomID, `props` is set by now.
        if (q.roomID < 0 && !props) props = Child(MapPrefab::PROPS, t);
        BuildProp(i, q, q.roomID >= 0 ? *rooms[static_cast<size_t>(q.roomID)] : props->GetTransform(), layout.palette);
    }

    std::vector<Barrier*> barriers;
    for (const LayoutBarrier& b : layout.barriers) {
        Barrier* barrier = BuildBarrier(b, *rooms[static_cast<size_t>(b.roomID)]);
        barriers.push_back(barrier);
        // One entry per barrier in layout order, so a barrier's id must be its position there. The
        // blockers below look barriers up in `barriers` the same way.
        map->barrierListEvent.emplace_back(barrier->health.Get());
        if (layout.rooms[static_cast<size_t>(b.roomID)].openAtStart) map->barrierListSpawn.emplace_back(barrier);
    }
    for (const LayoutBlocker& b : layout.blockers) {
        Blocker* blocker = BlockerPrefab::Build(b, *rooms[static_cast<size_t>(b.fromRoomID)]);
        blocker->nextRoom = &rooms[static_cast<size_t>(b.nextRoomID)]->GetGameObject();
        for (int32_t id : b.nextRoomBarrier) blocker->nextRoomBarrier.emplace_back(barriers[static_cast<size_t>(id)]);
        map->blocker.emplace_back(blocker);
    }
    BuildRoomStates(root, layout, rooms, *map);

    for (const LayoutStation& s : layout.stations) {
        Transform& room = *rooms[static_cast<size_t>(s.roomID)];
        // A kind without a prefab still gets an empty object under its root name, which keeps its
        // place in the room. The quaternion is the identity, since glm takes w first.
        if (const engine::Prefab station = UpgradeStationPrefab::Make(s.kind))
            engine::Instantiate(station, At(s.position), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &room);
        else Place(UpgradeStationPrefab::RootName(s.kind), room, s.position);
    }
    for (const LayoutGuardPost& g : layout.guardPosts) {
        GuardController* guard = GuardPrefab::Attach(
            *Place("GuardPost" + std::to_string(g.id), *rooms[static_cast<size_t>(g.roomID)], g.position));
        guard->id = g.id;
        UnlockObjectPrefab::Attach(*GuardPrefab::Stand(*guard));
        map->guard.emplace_back(guard);
        if (UpgradeInMap* station = UpgradeStationPrefab::AddGuardStation(*guard))
            GuardPrefab::WireStation(*guard, *station);
    }
    for (const LayoutTrap& tr : layout.traps) {
        Trap* trap = TrapPrefab::Attach(
            *Place("Trap" + std::to_string(tr.id), *rooms[static_cast<size_t>(tr.roomID)], tr.position));
        trap->id = tr.id;
        UnlockObjectPrefab::Attach(*TrapPrefab::Stand(*trap));
        map->trap.emplace_back(trap);
    }
    for (const LayoutChest& c : layout.chests) {
        Chest* chest =
            ChestPrefab::Attach(*Place("Chest" + std::to_string(c.id), *rooms[static_cast<size_t>(c.roomID)], c.position), c);
        map->chest.emplace_back(chest);
    }
    BuildPads(root, layout, rooms, *map);
    for (size_t i = 0; i < layout.weaponPedestals.size(); ++i) {
        const LayoutPedestal& p = layout.weaponPedestals[i];
        map->gunFloat.emplace_back(GunFloatPrefab::Attach(
            *Place("WeaponPedestal" + std::to_string(i), *rooms[static_cast<size_t>(p.roomID)], p.position), p.weaponID));
    }
    for (const LayoutStation& s : layout.stations)
        if (s.kind == LayoutStationKind::Locker) LockerPrefab::Build(*rooms[static_cast<size_t>(s.roomID)], s.position);
    // Must stay a direct child of the root under this name, because MapPrefab::PlayerStart finds
    // it by name from there.
    Child(MapPrefab::PLAYER_START, t, At(layout.playerStart));

    BuildZombiePool(root);
    BuildCurrency(root);
}

}  // namespace

engine::Prefab MapPrefab::Make(const MapLayoutData& layout, int environment) {
    // Ref takes a non-const pointer, hence the cast; the build function reads the layout through a
    // const one. It holds a reference and not a copy, so the layout is read each time a map is
    // made.
    const engine::Ref<MapLayoutData> ref(const_cast<MapLayoutData*>(&layout));
    // Make(layout, 2) on a layout of environment 0 gives "Map2", with id 2 and the level
    // limitation of environment 2; a negative value gives "Map0".
    const int id = environment < 0 ? layout.environment : environment;
    return engine::Prefab{"Map" + std::to_string(id), [ref, id](GameObject& root) {
                              if (const MapLayoutData* l = ref.Get()) Build(root, *l, id);
                          }};
}

// On failure `out` is left as it was, and on success `error` is, so the caller must go by the
// result.
bool MapPrefab::ForEnvironment(int environment, engine::Prefab& out, std::string& error) {
    const MapLayoutData* layout = MapLayoutData::ForEnvironment(environment);
    if (!layout) {
        error = "MapPrefab: environment " + std::to_string(environment) +
                " has no map layout (the design data's map table names no file for it)";
        return false;
    }
    out = Make(*layout, environment);
    return true;
}

Transform* MapPrefab::PlayerStart(const GameObject& mapRoot) { return mapRoot.GetTransform().Find(PLAYER_START); }
