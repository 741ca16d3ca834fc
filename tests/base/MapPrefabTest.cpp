/*
 * Compares built maps with the layouts they come from and then proves that they can be walked.
 * Rooms, barriers, blockers, props, pools and the player start are looked up in the live object
 * tree and matched by index with the layout's entries. The walking test, run once per environment,
 * opens every room, sends one zombie from each spawn box to its barrier, breaks the barriers and
 * waits until each zombie has come within reach of the player start.
 */
#include <cmath>

#include "MapWorld.h"
#include "base/Blocker.h"
#include "base/CollectibleCollector.h"
#include "base/CollectibleMagnet.h"
#include "combat/ZombieState.h"
#include "engine/nav/NavSource.h"
#include "foundation/ObjectPooler.h"

using map_test::MapWorld;

namespace {

class MapPrefabTest : public MapWorld {};

// Positions and directions pass through parent transforms and rotations, so they are compared by
// distance, with a thousandth of a unit allowed for rounding.
bool Near(glm::vec3 a, glm::vec3 b, float d = 1e-3f) { return glm::length(a - b) <= d; }

}  // namespace

TEST_F(MapPrefabTest, BuildsTheEnvironmentFromItsLayout) {
    StoreRecord();
    BuildMap();
    ASSERT_EQ(map->room.size(), layout->rooms.size());
    for (size_t i = 0; i < map->room.size(); ++i) EXPECT_EQ(map->room[i]->Name(), "Room" + std::to_string(i));
    ASSERT_EQ(map->barrierListEvent.size(), layout->barriers.size());
    for (size_t i = 0; i < layout->barriers.size(); ++i) {
        SCOPED_TRACE(i);
        const LayoutBarrier& l = layout->barriers[i];
        const Barrier* b = BarrierById(i);
        // A barrier hangs under a door object, which hangs under its room. The door carries the
        // position and facing, so those are read from the parent and not from the barrier.
        const engine::Transform& door = *b->GetTransform().GetParent();
        // Layout points have just x and z; the map stands them on the ground at y = 0.
        EXPECT_TRUE(Near(door.Position(), {l.position.x, 0, l.position.z}));
        const LayoutPoint out = MapLayoutData::Direction(l.facing);
        EXPECT_TRUE(Near(door.Forward(), {out.x, 0, out.z})) << "facing out of the base";
        EXPECT_EQ(door.GetParent(), &map->room[static_cast<size_t>(l.roomID)]->GetTransform());
        EXPECT_TRUE(Near(b->spawnBox->Position(), {l.spawnBox.center.x, 0, l.spawnBox.center.z}));
        // The half size is a plain value that no transform touches, so it must match exactly.
        EXPECT_EQ(b->halfSize, glm::vec3(l.spawnBox.halfSize.x, 0, l.spawnBox.halfSize.z));
    }
    ASSERT_EQ(map->blocker.size(), layout->blockers.size());
    for (size_t i = 0; i < layout->blockers.size(); ++i) {
        const Blocker& b = *map->blocker[i];
        const LayoutBlocker& l = layout->blockers[i];
        EXPECT_EQ(b.ID, l.id);
        EXPECT_EQ(b.goldRequired, l.goldRequired);
        EXPECT_EQ(b.nextRoom.Get(), map->room[static_cast<size_t>(l.nextRoomID)].Get());
        ASSERT_EQ(b.nextRoomBarrier.size(), l.nextRoomBarrier.size());
        // Layout barrier numbers index the map's whole barrier list, not the list of one room.
        // Reading entry 0 on both sides needs a blocker with at least one barrier behind it.
        EXPECT_EQ(b.nextRoomBarrier[0].Get(), BarrierById(static_cast<size_t>(l.nextRoomBarrier[0])));
        const auto* gate = b.GetGameObject().GetComponent<engine::NavSource>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->kind, engine::NavSource::Kind::Obstacle) << "a closed doorway is not walkable";
    }
    EXPECT_EQ(map->guard.size(), layout->guardPosts.size());
    EXPECT_EQ(map->trap.size(), layout->traps.size());
    EXPECT_EQ(map->chest.size(), layout->chests.size());
    EXPECT_EQ(map->zombieSpawner->interval, layout->zombieSpawner.interval);
    EXPECT_TRUE(Near(PlayerStartPosition(), {layout->playerStart.x, 0, layout->playerStart.z}));
    // The open room's barriers are the spawn barriers; the closed rooms' are not yet.
    ASSERT_EQ(map->barrierListSpawnable.size(), 3u);
    // Two steps up from a barrier, past its door, is the room, so this shows that all three spawn
    // barriers belong to room 0.
    for (const auto& b : map->barrierListSpawnable)
        EXPECT_EQ(b->GetTransform().GetParent()->GetParent(), &map->room[0]->GetTransform());

    const ZombieObjectPooler* pool = ZombieObjectPooler::Instance();
    ASSERT_EQ(pool->KindCount(), 3);
    for (const auto& kind : pool->pooledObjectsList) EXPECT_EQ(kind.size(), size_t(MapPrefab::ZOMBIES_PER_KIND));
    ObjectPooler* pieces = ObjectPooler::Instance();
    // The pool type asked for and the currency on the piece are set separately, so a mix-up would
    // hand out gold pieces that count as diamonds.
    EXPECT_EQ(pieces->GetPooledObject(ObjectPoolType::Gold)->GetComponent<CollectibleMagnet>()->currencyType,
              CurrencyType::Gold);
    EXPECT_EQ(pieces->GetPooledObject(ObjectPoolType::Diamond)->GetComponent<CollectibleMagnet>()->currencyType,
              CurrencyType::Diamond);
    EXPECT_TRUE(CollectibleCollector::IsExist());
}

TEST_F(MapPrefabTest, EachEnvironmentIsBuiltFromItsOwnLayoutAndNoneWithoutOne) {
    for (int env = 1; env <= 2; ++env) {
        SCOPED_TRACE(env);
        engine::Prefab prefab;
        std::string error;
        // The prefab and the error text are both filled through references, and the return value
        // tells which of them to use.
        ASSERT_TRUE(MapPrefab::ForEnvironment(env, prefab, error)) << error;
        const MapLayoutData* own = MapLayoutData::ForEnvironment(env);
        ASSERT_NE(own, nullptr);
        engine::GameObject* root = engine::Instantiate(prefab);
        const MapManager* built = root->GetComponent<MapManager>();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->id, env);
        EXPECT_EQ(built->room.size(), own->rooms.size());
        EXPECT_EQ(built->guard.size(), own->guardPosts.size());
        // Props in a room show with it; the ones outside stand with the map.
        size_t inRooms = 0, outside = 0;
        // A prop's name carries its index in the layout, which is how the object is matched to its
        // entry wherever it hangs.
        for (size_t i = 0; i < own->props.size(); ++i) {
            const std::string name = "Prop" + std::to_string(i);
            const engine::Transform* prop = nullptr;
            if (const engine::Transform* outdoors = root->GetTransform().Find("Props"))
                prop = outdoors->Find(name.c_str());
            // Rooms are searched when the outdoor group has no such prop, and the first match is
            // kept. A prop hung in the wrong room is still found here and then fails the parent
            // check below.
            for (const auto& room : built->room)
                if (!prop && room) prop = room->GetTransform().Find(name.c_str());
            ASSERT_NE(prop, nullptr) << i;
            const int room = own->props[i].roomID;
            if (room >= 0) {
                EXPECT_EQ(prop->GetParent(), &built->room[static_cast<size_t>(room)]->GetTransform()) << i;
                ++inRooms;
            } else {
                ++outside;
            }
            EXPECT_EQ(prop->GetGameObject().GetComponent<engine::NavSource>()->kind, engine::NavSource::Kind::Obstacle);
        }
        // Both counts must be above zero, or one of the two branches would have passed without
        // testing a single prop.
        EXPECT_GT(inRooms, 0u);
        EXPECT_GT(outside, 0u);
        // Each map is removed, and a frame stepped, before the next environment is built.
        engine::Destroy(root);
        Step();
    }
    engine::Prefab none;
    std::string error;
    // Environments 0 to 2 have layouts, so 3 is the first number without one. It must come back as
    // false with a readable message, not as an empty map.
    EXPECT_FALSE(MapPrefab::ForEnvironment(3, none, error));
    EXPECT_NE(error.find("environment 3 has no map layout"), std::string::npos) << error;
}

// Each environment with every room open: a zombie from every spawn box walks round the props
// to its barrier and, once the barrier is down, through the base to the player start.
class MapPrefabWalkTest : public MapPrefabTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapPrefabWalkTest, ZombiesFromEverySpawnBoxReachTheirBarrierThenThePlayerStart) {
    // The layout is swapped before the record is stored and the map is built, so that both are
    // made for the environment under test.
    layout = MapLayoutData::ForEnvironment(GetParam());
    ASSERT_NE(layout, nullptr);
    StoreRecord([](MapSaveData& r) {
        for (RoomSaveData& room : r.roomSaveDatas) room.isUnlocked = true;
    });
    BuildMap();
    AddPlayer(PlayerStartPosition());
    // With all rooms open, every barrier has to be a spawn barrier. A missing one would mean that
    // a room was not really opened.
    ASSERT_EQ(map->barrierListSpawnable.size(), layout->barriers.size());
    ZombieSpawner& spawner = *map->zombieSpawner;
    std::vector<Zombie*> zombies;
    for (size_t i = 0; i < layout->barriers.size(); ++i) {
        Barrier* b = BarrierById(i);
        // Zombies are added in barrier order, so index i means the same pair in all the loops
        // below.
        zombies.push_back(spawner.SpawnZombieAt(1, b->GetRandomPositionInsideBox(), b));
        ASSERT_NE(zombies.back(), nullptr);
    }
    auto reached = [&](size_t i, const glm::vec3& target) {
        glm::vec3 d = zombies[i]->GetTransform().Position() - target;
        // Height is dropped, so reach is measured along the ground. A zombie counts as arrived
        // within its own attack range, since it stops to strike and does not stand on the target.
        d.y = 0.0f;
        return glm::length(d) <= zombies[i]->AttackRange();
    };
    // Arrivals are remembered, because zombies take different times and may be pushed about
    // afterwards. Without this, all of them would have to be within reach in the same frame.
    std::vector<bool> atBarrier(zombies.size(), false);
    ASSERT_TRUE(StepUntil(
        [&] {
            bool all = true;
            for (size_t i = 0; i < zombies.size(); ++i) {
                atBarrier[i] = atBarrier[i] || reached(i, BarrierById(i)->GetTransform().Position());
                all = all && atBarrier[i];
            }
            return all;
        },
        20.0f))
        << "every zombie reaches the strike point of its barrier";
    for (size_t i = 0; i < zombies.size(); ++i) EXPECT_EQ(zombies[i]->zombieState, ZombieState::Smashing) << i;

    // The barriers fall together, after every zombie has arrived, so no early breach can open a
    // shorter way round for a zombie still on its way.
    for (size_t i = 0; i < zombies.size(); ++i) BarrierById(i)->health->SetDeath();
    const glm::vec3 start = PlayerStartPosition();
    std::vector<bool> atPlayer(zombies.size(), false);
    // This wait is not fatal, unlike the first, so on a timeout the loop below still runs and
    // names the barriers whose zombies did not get through.
    EXPECT_TRUE(StepUntil(
        [&] {
            bool all = true;
            for (size_t i = 0; i < zombies.size(); ++i) {
                atPlayer[i] = atPlayer[i] || reached(i, start);
                all = all && atPlayer[i];
            }
            return all;
        },
        60.0f));
    for (size_t i = 0; i < zombies.size(); ++i) EXPECT_TRUE(atPlayer[i]) << "from barrier " << i;
}

// Each environment becomes a test of its own, so a blocked path in one does not hide the results
// of the others.
INSTANTIATE_TEST_SUITE_P(Environments, MapPrefabWalkTest, ::testing::Values(0, 1, 2));
