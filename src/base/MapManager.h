#pragma once
// The root of one environment's map: applies the stored map record to its rooms, blockers,
// guards, traps and chests when it wakes (before any of them starts), writes the record back
// on every change, keeps the barriers zombies may come through, and rebakes the navigation
// surface at the end of every frame in which something changed where zombies can walk.
// A stored record that does not fit the map is mended (extra entries ignored, missing ones
// from the environment's defaults, negative values 0, gold at most the price) and what was
// wrong is logged once. Registers itself as the scene's map, and the map-state hook, when it
// wakes; clears both when it goes.
// Bus: hears RebuildBarrier and RebuildAllBarrier (parameter form: RebuildNavigation);
// raises GoldChange through PlayerSave for every coin paid into a blocker (the gold and the
// record of one coin are one store commit; a coin the store refuses is handed back).
// Clock: the room-opening sequence runs on game time; rebuilds wait for the end of the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "data/MapSaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "foundation/Observer.h"
#include "foundation/Singleton.h"

namespace engine {
class NavSurface;
}
class Barrier;
class Blocker;
class Chest;
class GuardController;
class GunFloat;
class Health;
class MapObjectLevelLimitation;
class Teleport;
class Trap;
class ZombieSpawner;

class MapManager : public Singleton<MapManager> {
public:
    static constexpr float BLOCKER_SHRINK_SECONDS = 0.25f;
    static constexpr float ROOM_GROW_SECONDS = 0.15f;

    std::vector<engine::Ref<Barrier>> barrierListSpawn;      // barriers of the open rooms; only grows
    std::vector<engine::Ref<Barrier>> barrierListSpawnable;  // those active in the hierarchy
    std::vector<engine::Ref<Health>> barrierListEvent;       // every barrier's health, by barrier id
    std::vector<engine::Ref<engine::GameObject>> room;       // by room id
    std::vector<engine::Ref<Blocker>> blocker;               // by blocker ID
    std::vector<engine::Ref<GuardController>> guard;         // by guard id
    std::vector<engine::Ref<Trap>> trap;                     // by trap id
    std::vector<engine::Ref<Chest>> chest;                   // by chest id
    std::vector<engine::Ref<Teleport>> teleport;             // by pad id
    std::vector<engine::Ref<GunFloat>> gunFloat;             // by pedestal, in layout order
    MapSaveData mapSaveData;
    int32_t id = 0;  // the environment
    const MapObjectLevelLimitation* mapLimitation = nullptr;
    engine::Ref<ZombieSpawner> zombieSpawner;
    engine::Ref<engine::NavSurface> navSurface;
    engine::AnimationCurve blockerAnimCurve;  // the blocker's shrink when its room opens
    engine::AnimationCurve roomAnimCurve;     // the room's growth
    engine::WaitForEndOfFrame waitForEndOfFrame;

    // Requests a rebake at the end of this frame; each request refreshes the surface once (the
    // tiles whose sources changed). `data` is ignored.
    void RebuildNavigation(EventData data = {});
    void SerializeMapSaveData();
    // Authoring: the barriers' health, blockers, guards, traps and chests under the map, in
    // hierarchy order (inactive ones too); the spawner and surface from the map's own object.
    void GetGoInHierarchy();
    void GetSpawnableBarrier();

    // Rebakes done so far by this map's requests.
    int RebuildCount() const { return rebuildCount; }

    // What a record must fit: the map's lists.
    struct Shape {
        size_t rooms = 0;
        std::vector<int32_t> blockerPrice;     // by blocker
        std::vector<int32_t> blockerNextRoom;  // by blocker
        size_t guards = 0;
        size_t traps = 0;
        size_t chests = 0;
        int32_t guardLevelMax = -1;  // no cap when negative
    };
    // Mends `record` to fit `shape`, filling missing entries from `defaults` (or with
    // defaults of the records); returns one line per thing that was wrong, empty when it fit.
    static std::vector<std::string> FitRecord(MapSaveData& record, const Shape& shape, const MapSaveData* defaults);
    Shape MapShape() const;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    void AwakeIfExist() override;

private:
    void InitParam();
    void InitEvent();
    void LoadMapData();
    void UpdateBlockerGoldChange(int32_t blockerIndex);
    void UnlockRoomSuccess(int32_t index);
    void AddBarrierSpawn(int32_t j);
    // The end of a room's opening sequence.
    void RoomOpened(int32_t index);
    void OnBlockerCoin(Blocker& b);
    void OnBlockerCounted(Blocker& b);
    void UpgradeGuard(int32_t j);
    void UnlockTrapSuccess(int32_t j);
    void OpenChestSuccess(int32_t j);
    void OnBarrierDeath(Health& h);
    engine::Routine RebuildAtEndOfFrame();
    void StartRebuild();

    int pendingRebuilds = 0;  // asked for before the map was running
    int rebuildCount = 0;
    bool ownsHook = false;  // this map set the map-state hook
};
