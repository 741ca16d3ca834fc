/*
 * Keeps the map and its stored record in step. On waking it publishes itself, subscribes to its
 * blockers, guards, traps, chests and barriers, then loads the record, fits it to the map and
 * applies it to the objects. From then on their events change mapSaveData and store the record
 * again; a paid blocker also opens its room with an animation and adds that room's barriers to the
 * spawn list. Navigation rebuilds wait for the end of a frame, and requests made while the
 * component is inactive are counted until OnEnable.
 */
#include "base/MapManager.h"

#include <algorithm>
#include <optional>

#include "base/Blocker.h"
#include "base/Chest.h"
#include "base/GuardController.h"
#include "base/Trap.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"

namespace {

using Role = Tamsk::Utilities::SceneRole;

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Cuts or extends `list` to `want` entries, the new ones from `defaults` where it has them.
template <typename T>
void FitLength(std::vector<T>& list, size_t want, const std::vector<T>* defaults, const char* name, const char* items,
               std::vector<std::string>& wrong) {
    if (list.size() == want) return;
    std::string line = std::string(name) + " has " + Count(list.size(), "entry", "entries") + " for " +
                       std::to_string(want) + " " + items;
    if (list.size() > want) {
        wrong.push_back(line + ": the extra ones are ignored");
        list.resize(want);
        return;
    }
    wrong.push_back(line + ": the missing ones take the defaults");
    // Two entries wanted as four, with three defaults, gain defaults[2] and then a plain T{}; the
    // first two stay as stored.
    for (size_t i = list.size(); i < want; ++i) list.push_back(defaults && i < defaults->size() ? (*defaults)[i] : T{});
}

std::string At(const char* name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

void ApplyCurve(engine::Tween& tween, const engine::AnimationCurve& curve) {
    // A curve without keys is not applied, so the tween keeps the ease it already has.
    if (!curve.Keys().empty()) tween.SetEase(curve);
}

}  // namespace

void MapManager::AwakeIfExist() {
    Tamsk::Utilities::SetSceneObject(Role::MapManager, *this, this);
    const engine::Ref<MapManager> self(this);
    // The hook holds a Ref and answers nullopt once the manager is gone. The third room is
    // room[2]; it counts as inactive when the map has fewer rooms or when one of its parents is
    // inactive.
    Tamsk::Utilities::SetMapStateHook([self]() -> std::optional<Tamsk::Utilities::MapState> {
        const MapManager* m = self.Get();
        if (!m) return std::nullopt;
        Tamsk::Utilities::MapState state;
        state.id = m->id;
        const engine::GameObject* third = m->room.size() > 2 ? m->room[2].Get() : nullptr;
        state.thirdRoomActive = third && third->ActiveInHierarchy();
        return state;
    });
    // OnDestroy clears the hook only when this is set, so a manager that never installed one
    // leaves another's in place.
    ownsHook = true;
    InitParam();
    InitEvent();
    LoadMapData();
}

// By now LoadMapData has switched the rooms and added the barriers of open ones, which this filter
// depends on.
void MapManager::Start() { GetSpawnableBarrier(); }

void MapManager::OnEnable() {
    // Starts one routine per counted request and ends at zero, so a later enable does not repeat
    // them.
    for (; pendingRebuilds > 0; --pendingRebuilds) StartRebuild();
}

void MapManager::OnDestroy() {
    Singleton<MapManager>::OnDestroy();
    Tamsk::Utilities::ClearSceneObject(Role::MapManager, *this);
    if (ownsHook) Tamsk::Utilities::SetMapStateHook({});
    ownsHook = false;
}

void MapManager::InitParam() { waitForEndOfFrame = engine::WaitForEndOfFrame{}; }

void MapManager::InitEvent() {
    for (const engine::Ref<Health>& h : barrierListEvent)
        if (Health* health = h.Get())
            health->onDeath.AddListener(engine::Delegate<void(Health&)>::Bind(this, &MapManager::OnBarrierDeath));
    for (const engine::Ref<Blocker>& b : blocker) {
        if (Blocker* bl = b.Get()) {
            bl->onGoldUnlockRoomChange.AddListener(
                engine::Delegate<void(Blocker&)>::Bind(this, &MapManager::OnBlockerCoin));
            bl->onUnlockedRoom.AddListener(engine::Delegate<void(Blocker&)>::Bind(this, &MapManager::OnBlockerCounted));
        }
    }
    // The guard, trap and chest listeners capture their list position i by value, since the
    // handlers take an index and not the object. The lists must therefore keep their order after
    // this point. The Ref makes a call that comes after the manager's destruction do nothing.
    const engine::Ref<MapManager> self(this);
    for (size_t i = 0; i < guard.size(); ++i)
        if (GuardController* g = guard[i].Get())
            g->updateData.AddListener(
                engine::Delegate<void(GuardController&)>::Owned(GetInstanceId(), [self, i](GuardController&) {
                    if (MapManager* m = self.Get()) m->UpgradeGuard(static_cast<int32_t>(i));
                }));
    for (size_t i = 0; i < trap.size(); ++i)
        if (Trap* t = trap[i].Get())
            t->updateData.AddListener(engine::Delegate<void(Trap&)>::Owned(GetInstanceId(), [self, i](Trap&) {
                if (MapManager* m = self.Get()) m->UnlockTrapSuccess(static_cast<int32_t>(i));
            }));
    for (size_t i = 0; i < chest.size(); ++i)
        if (Chest* c = chest[i].Get())
            c->onOpen.AddListener(engine::Delegate<void(Chest&)>::Owned(GetInstanceId(), [self, i](Chest&) {
                if (MapManager* m = self.Get()) m->OpenChestSuccess(static_cast<int32_t>(i));
            }));
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::RebuildBarrier, CallbackObserverParam::Bind(this, &MapManager::RebuildNavigation));
    bus.AddObserver(EventID::RebuildAllBarrier, CallbackObserverParam::Bind(this, &MapManager::RebuildNavigation));
}

// Reduces the scene to counts, prices and room numbers, so that FitRecord can work without scene
// objects. An empty blocker slot gives price 0 and next room -1: its stored gold is then cut to 0
// and it opens no room.
MapManager::Shape MapManager::MapShape() const {
    Shape s;
    s.rooms = room.size();
    for (const engine::Ref<Blocker>& b : blocker) {
        const Blocker* bl = b.Get();
        s.blockerPrice.push_back(bl ? bl->goldRequired : 0);
        s.blockerNextRoom.push_back(bl ? bl->nextRoomID : -1);
    }
    s.guards = guard.size();
    s.traps = trap.size();
    s.chests = chest.size();
    if (mapLimitation) s.guardLevelMax = mapLimitation->guardLevel;
    return s;
}

// Mends `r` in place and returns one message per mend; an empty result means the record fitted.
// The lengths are settled first because the loops below use positions in the record to index the
// shape's lists, and the shape's room numbers to index the record.
std::vector<std::string> MapManager::FitRecord(MapSaveData& r, const Shape& s, const MapSaveData* d) {
    std::vector<std::string> wrong;
    FitLength(r.roomSaveDatas, s.rooms, d ? &d->roomSaveDatas : nullptr, "roomSaveDatas", "rooms", wrong);
    FitLength(r.guardSaveDatas, s.guards, d ? &d->guardSaveDatas : nullptr, "guardSaveDatas", "guards", wrong);
    FitLength(r.trapSaveDatas, s.traps, d ? &d->trapSaveDatas : nullptr, "trapSaveDatas", "traps", wrong);
    FitLength(r.chestSaveDatas, s.chests, d ? &d->chestSaveDatas : nullptr, "chestSaveDatas", "chests", wrong);
    FitLength(r.blockerGoldReceived, s.blockerPrice.size(), d ? &d->blockerGoldReceived : nullptr,
              "blockerGoldReceived", "blockers", wrong);

    // With a cap of 3, a stored 5 becomes 3 and a stored -1 becomes 0. A negative guardLevelMax
    // switches off the upper check only.
    for (size_t i = 0; i < r.guardSaveDatas.size(); ++i) {
        int32_t& level = r.guardSaveDatas[i].level;
        if (level < 0) {
            wrong.push_back(At("guardSaveDatas", i) + ".level is " + std::to_string(level) + ": set to 0");
            level = 0;
        } else if (s.guardLevelMax >= 0 && level > s.guardLevelMax) {
            wrong.push_back(At("guardSaveDatas", i) + ".level is " + std::to_string(level) + ", above the cap " +
                            std::to_string(s.guardLevelMax) + ": set to the cap");
            level = s.guardLevelMax;
        }
    }
    // Marks the rooms that some blocker leads to, however little has been paid, so that the last
    // loop can tell a room still for sale from one that nothing can open.
    std::vector<bool> bought(s.rooms, false);
    for (size_t b = 0; b < r.blockerGoldReceived.size(); ++b) {
        int32_t& gold = r.blockerGoldReceived[b];
        const int32_t price = s.blockerPrice[b];
        const int32_t next = s.blockerNextRoom[b];
        if (next >= 0 && static_cast<size_t>(next) < s.rooms) bought[static_cast<size_t>(next)] = true;
        // The gold is brought into range before it is compared with the price: a stored 130 at a
        // price of 100 becomes 100 and then counts as fully paid. A price of 0 is kept out of that
        // test, or 0 == 0 would open the room unpaid.
        if (gold < 0) {
            wrong.push_back(At("blockerGoldReceived", b) + " is " + std::to_string(gold) + ": set to 0");
            gold = 0;
        } else if (gold > price) {
            wrong.push_back(At("blockerGoldReceived", b) + " is " + std::to_string(gold) + ", above the price " +
                            std::to_string(price) + ": set to the price");
            gold = price;
        }
        // Every coin was taken but the landing of the last one was never recorded: the room
        // was paid for.
        if (price > 0 && gold == price && next >= 0 && static_cast<size_t>(next) < s.rooms &&
            !r.roomSaveDatas[static_cast<size_t>(next)].isUnlocked) {
            wrong.push_back(At("blockerGoldReceived", b) + " pays the whole price of " + std::to_string(price) +
                            " but room " + std::to_string(next) + " is closed: the room opens");
            r.roomSaveDatas[static_cast<size_t>(next)].isUnlocked = true;
        }
    }
    // A room no blocker opens can never be bought: it is open from the start.
    for (size_t i = 0; i < s.rooms; ++i) {
        // With three rooms and blockers leading to rooms 1 and 2, only room 0 is unmarked, so only
        // room 0 is forced open here.
        if (!bought[i] && !r.roomSaveDatas[i].isUnlocked) {
            wrong.push_back(At("roomSaveDatas", i) + " is closed but no blocker opens room " + std::to_string(i) +
                            ": it opens");
            r.roomSaveDatas[i].isUnlocked = true;
        }
    }
    return wrong;
}

void MapManager::LoadMapData() {
    // Stays null without a database or when it has no entry for this id; missing entries are then
    // filled with plain default values.
    const MapSaveData* defaults = nullptr;
    if (const GameDatabase* db = Tamsk::Utilities::GameDB())
        if (id >= 0 && static_cast<size_t>(id) < db->mapData.defaultMapSaveData.size())
            defaults = &db->mapData.defaultMapSaveData[static_cast<size_t>(id)];
    if (std::optional<MapSaveData> stored = PlayerSave::DeserializeMapSaveData()) {
        mapSaveData = std::move(*stored);
    } else {
        engine::Log::Warning("MapManager: no stored map record (\"map_save_data\"); environment " + std::to_string(id) +
                             " starts from its defaults");
        mapSaveData = defaults ? *defaults : MapSaveData{};
    }
    // The fitting comes before anything is applied, so the objects below receive only mended
    // values. The mended record stays in memory until some later change stores it.
    const std::vector<std::string> wrong = FitRecord(mapSaveData, MapShape(), defaults);
    if (!wrong.empty()) {
        std::string text = "MapManager: the stored map record does not fit the map of environment " +
                           std::to_string(id) + "; mended it (saved again at the next change):";
        for (size_t i = 0; i < wrong.size(); ++i) text += (i ? "; " : " ") + wrong[i];
        engine::Log::Warning(text);
    }

    // Rooms are switched first because the blocker loop below reads their active state to decide
    // which blockers to remove.
    for (size_t i = 0; i < mapSaveData.roomSaveDatas.size() && i < room.size(); ++i)
        if (engine::GameObject* r = room[i].Get()) r->SetActive(mapSaveData.roomSaveDatas[i].isUnlocked);
    // Every blocker but those whose room is open stays; the open rooms' barriers may spawn.
    for (size_t b = 0; b < blocker.size(); ++b) {
        Blocker* bl = blocker[b].Get();
        const engine::GameObject* next = bl ? bl->nextRoom.Get() : nullptr;
        if (next && next->ActiveInHierarchy()) {
            bl->GetGameObject().SetActive(false);
            AddBarrierSpawn(static_cast<int32_t>(b));
        }
    }
    // Only blockers still standing take their paid gold; those hidden just above have nothing left
    // to collect.
    for (size_t i = 0; i < mapSaveData.blockerGoldReceived.size() && i < blocker.size(); ++i)
        if (Blocker* bl = blocker[i].Get(); bl && bl->GetGameObject().ActiveSelf())
            bl->goldReceived = mapSaveData.blockerGoldReceived[i];
    for (size_t i = 0; i < mapSaveData.trapSaveDatas.size() && i < trap.size(); ++i)
        if (Trap* t = trap[i].Get()) t->isUnlocked = mapSaveData.trapSaveDatas[i].isUnlocked;
    for (size_t i = 0; i < mapSaveData.chestSaveDatas.size() && i < chest.size(); ++i)
        if (Chest* c = chest[i].Get()) c->isOpened = mapSaveData.chestSaveDatas[i].isOpened;
    // A stored level of 0 is not applied, so such a guard keeps the level it was set up with.
    for (size_t i = 0; i < mapSaveData.guardSaveDatas.size() && i < guard.size(); ++i)
        if (GuardController* g = guard[i].Get(); g && mapSaveData.guardSaveDatas[i].level > 0)
            g->level = mapSaveData.guardSaveDatas[i].level;
    RebuildNavigation();
}

// Builds the list anew from barrierListSpawn, leaving out barriers that are gone or inactive,
// including those under a closed room. It has to run again after a room opens, as RoomOpened does.
void MapManager::GetSpawnableBarrier() {
    barrierListSpawnable.clear();
    for (const engine::Ref<Barrier>& b : barrierListSpawn)
        if (const Barrier* barrier = b.Get(); barrier && barrier->GetGameObject().ActiveInHierarchy())
            barrierListSpawnable.push_back(b);
}

// Only appends to barrierListSpawn: the barriers become spawnable at the next GetSpawnableBarrier,
// and a second call for the same blocker would list them twice.
void MapManager::AddBarrierSpawn(int32_t j) {
    if (j < 0 || static_cast<size_t>(j) >= blocker.size()) return;
    const Blocker* b = blocker[static_cast<size_t>(j)].Get();
    if (!b) return;
    for (const engine::Ref<Barrier>& barrier : b->nextRoomBarrier) barrierListSpawn.push_back(barrier);
}

void MapManager::SerializeMapSaveData() { PlayerSave::SerializeMapSaveData(mapSaveData); }

// Both blocker handlers use the blocker's ID as its position in the blocker list and in
// blockerGoldReceived, so IDs must follow the list order.
void MapManager::OnBlockerCoin(Blocker& b) { UpdateBlockerGoldChange(b.ID); }
void MapManager::OnBlockerCounted(Blocker& b) { UnlockRoomSuccess(b.ID); }

// Moves exactly one coin per call: with 7 paid and 50 gold held, it stores 8 and 49.
void MapManager::UpdateBlockerGoldChange(int32_t blockerIndex) {
    if (blockerIndex < 0 || static_cast<size_t>(blockerIndex) >= mapSaveData.blockerGoldReceived.size()) {
        engine::Log::Error("MapManager: a coin for blocker " + std::to_string(blockerIndex) +
                           ", which the map has not");
        return;
    }
    int32_t& paid = mapSaveData.blockerGoldReceived[static_cast<size_t>(blockerIndex)];
    paid += 1;
    // Worked out before the transaction, because the same figure serves afterwards to tell whether
    // the commit went through.
    const int32_t gold = PlayerSave::Gold() - 1;
    {
        // The coin leaves the gold and lands in the record in one commit: a process killed
        // between two separate writes would lose the coin or make one.
        engine::Prefs::Transaction coin;
        PlayerSave::SetGold(gold);
        SerializeMapSaveData();
    }
    // In the example above, reading back 49 means the store took the coin, while 50 means that
    // both writes were undone.
    if (PlayerSave::Gold() == gold) return;
    // The store did not take it (both writes were undone): neither does the map, and the
    // blocker stops taking coins.
    paid -= 1;
    // The blocker keeps its own count in goldReceived, so it must step back together with the
    // record or the two would differ by one coin.
    if (Blocker* b = static_cast<size_t>(blockerIndex) < blocker.size() ? blocker[static_cast<size_t>(blockerIndex)].Get()
                                                                       : nullptr)
        b->goldReceived -= 1;
    engine::Log::Error("MapManager: the store did not take a coin paid into blocker " + std::to_string(blockerIndex) +
                       "; the gold and the record stay as they were");
}

// Runs once the blocker reports its room unlocked. Everything that can fail is checked before the
// record is touched, so a blocker without a valid room changes nothing.
void MapManager::UnlockRoomSuccess(int32_t index) {
    Blocker* b =
        index >= 0 && static_cast<size_t>(index) < blocker.size() ? blocker[static_cast<size_t>(index)].Get() : nullptr;
    engine::GameObject* next = b ? b->nextRoom.Get() : nullptr;
    if (!next || b->nextRoomID < 0 || static_cast<size_t>(b->nextRoomID) >= mapSaveData.roomSaveDatas.size()) {
        engine::Log::Error("MapManager: blocker " + std::to_string(index) + " has no room of the map to open");
        return;
    }
    mapSaveData.roomSaveDatas[static_cast<size_t>(b->nextRoomID)].isUnlocked = true;
    // Stored before the animation starts, so a game closed halfway through still finds the room
    // open at the next load.
    SerializeMapSaveData();
    // Shrunk to nothing before it is activated, so the room does not flash up at full size while
    // the blocker is still shrinking.
    next->GetTransform().SetLocalScale(glm::vec3(0.0f));
    next->SetActive(true);
    engine::Tween shrink = engine::DoScale(b->GetTransform(), 0.0f, BLOCKER_SHRINK_SECONDS);
    ApplyCurve(shrink, blockerAnimCurve);
    engine::Tween grow = engine::DoScale(next->GetTransform(), 1.0f, ROOM_GROW_SECONDS);
    ApplyCurve(grow, roomAnimCurve);
    const engine::Ref<MapManager> self(this);
    // The steps run one after another: the blocker shrinks, the room grows, and only then does
    // RoomOpened bring in its barriers and navigation. The Ref covers a manager destroyed during
    // the animation.
    engine::NewSequence().Append(shrink).Append(grow).AppendCallback([self, index] {
        if (MapManager* m = self.Get()) m->RoomOpened(index);
    });
}

// The index was checked by UnlockRoomSuccess, so it is used here without a test. The barriers must
// be added before the filter runs or they would be missed, and they pass it because the room is
// already active.
void MapManager::RoomOpened(int32_t index) {
    AddBarrierSpawn(index);
    GetSpawnableBarrier();
    if (Blocker* b = blocker[static_cast<size_t>(index)].Get()) b->GetGameObject().SetActive(false);
    RebuildNavigation();
}

// `j` is the place in the guard list, but the level is written at the guard's own id. LoadMapData
// reads it back by place, so the two must agree. An id outside the record stores nothing.
void MapManager::UpgradeGuard(int32_t j) {
    const GuardController* g = guard[static_cast<size_t>(j)].Get();
    if (!g || g->id < 0 || static_cast<size_t>(g->id) >= mapSaveData.guardSaveDatas.size()) return;
    mapSaveData.guardSaveDatas[static_cast<size_t>(g->id)].level = g->level;
    SerializeMapSaveData();
}

// Traps follow the same rule as guards: the id chooses the entry to write and must match the
// trap's place in the list. The flag is only ever set here, never cleared.
void MapManager::UnlockTrapSuccess(int32_t j) {
    const Trap* t = trap[static_cast<size_t>(j)].Get();
    if (!t || t->id < 0 || static_cast<size_t>(t->id) >= mapSaveData.trapSaveDatas.size()) return;
    mapSaveData.trapSaveDatas[static_cast<size_t>(t->id)].isUnlocked = true;
    SerializeMapSaveData();
}

// Called from the chest's onOpen; the stored flag returns to isOpened at the next load. The
// chest's id must match its list place here too.
void MapManager::OpenChestSuccess(int32_t j) {
    const Chest* c = chest[static_cast<size_t>(j)].Get();
    if (!c || c->id < 0 || static_cast<size_t>(c->id) >= mapSaveData.chestSaveDatas.size()) return;
    mapSaveData.chestSaveDatas[static_cast<size_t>(c->id)].isOpened = true;
    SerializeMapSaveData();
}

void MapManager::OnBarrierDeath(Health&) { RebuildNavigation(); }

// Serves both barrier events, whose argument is not used, as well as direct calls. A request made
// while the component is disabled later on is held back in the same way.
void MapManager::RebuildNavigation(EventData) {
    // Asked for while waking (the load's own request): started once the map runs.
    if (IsActiveAndEnabled()) StartRebuild();
    else ++pendingRebuilds;
}

void MapManager::StartRebuild() { engine::StartRoutine(*this, RebuildAtEndOfFrame()); }

engine::Routine MapManager::RebuildAtEndOfFrame() {
    // Waiting lets the other changes of this frame finish first, such as a blocker being switched
    // off, so the mesh is built from their final state. The count rises even when there is no
    // surface to update.
    co_await waitForEndOfFrame;
    if (engine::NavSurface* surface = navSurface.Get()) surface->UpdateNavMesh();
    ++rebuildCount;
}

// Refills the object lists from the hierarchy, replacing what they held. Listeners remember list
// positions, so this belongs before InitEvent; run later, they could point at other objects. The
// rooms, the spawn barriers and the level caps are not collected here.
void MapManager::GetGoInHierarchy() {
    engine::GameObject& self = GetGameObject();
    std::vector<Barrier*> barriers;
    self.GetComponentsInChildren(barriers, true);
    barrierListEvent.clear();
    // A barrier's own health reference wins over a Health on the same object. When neither exists
    // the entry is empty, and InitEvent passes over it.
    for (Barrier* b : barriers)
        barrierListEvent.emplace_back(b->health ? b->health.Get() : b->GetGameObject().GetComponent<Health>());
    // The component type is taken from the list's element type. The list[0] inside decltype is
    // never evaluated, so an empty list is fine.
    auto fill = [&self](auto& list) {
        using T = std::remove_pointer_t<decltype(list[0].Get())>;
        std::vector<T*> found;
        self.GetComponentsInChildren(found, true);
        list.assign(found.begin(), found.end());
    };
    fill(blocker);
    fill(guard);
    fill(trap);
    fill(chest);
    // A surface or spawner that is already assigned is kept; only an empty one is looked up on
    // this object.
    if (!navSurface) navSurface = self.GetComponent<engine::NavSurface>();
    if (!zombieSpawner) zombieSpawner = self.GetComponent<ZombieSpawner>();
}
