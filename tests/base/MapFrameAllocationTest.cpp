#include "MapWorld.h"
#include "base/CollectibleCollector.h"
#include "base/CollectibleDrop.h"
#include "combat/AllocationCount.h"

using map_test::MapWorld;

namespace {

class MapFrameAllocationTest : public MapWorld {};

}  // namespace

// A wave on the field, its spawner waiting on its routines, currency lying out of reach and
// scanned by the collector every frame: steady frames make no allocation.
TEST_F(MapFrameAllocationTest, SteadyFramesOfAWaveAllocateNothing) {
    StoreRecord([](MapSaveData& r) {
        for (RoomSaveData& room : r.roomSaveDatas) room.isUnlocked = true;
    });
    BuildMap();
    AddPlayer(PlayerStartPosition());
    // The blows land on barriers that take no damage: what a hit costs is the combat layer's.
    for (const auto& b : map->barrierListSpawnable) b->health->DamageDisabled();
    db->mapData.zombieSpawnAmount[0].zombieType = {20, 10, 5};
    PlayerSave::SetCurrentGameLevel(0);
    gameplay->OnStartGame();
    map->zombieSpawner->interval = 0.05f;
    map->zombieSpawner->StartSpawn();
    auto* drop = engine::GameObject::Create("dropper")->AddComponent<CollectibleDrop>();
    drop->GetTransform().SetPosition({0, 0, 12});
    drop->RandomSpreadRange = 3.0f;
    drop->GoldsDropAmount = 60;
    drop->DropGold();
    StepSeconds(4.0f);  // every zombie out, the pieces landed, the lists grown
    ASSERT_EQ(map->zombieSpawner->zombieSpawnedCount, 35);
    ASSERT_EQ(CollectibleCollector::Instance()->collectibleList.size(), 60u);
    const long long before = testing_support::AllocationCount();
    StepSeconds(2.0f);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
}
