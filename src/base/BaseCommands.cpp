/*
 * Lets the console look into the running map and put a zombie on it. Each listing function walks
 * one of the map's lists, or its hierarchy, and copies the current state into JSON; "map" joins
 * most of them in one reply, and each "map ..." command returns one under its own key. Nothing is
 * cached, so a reply shows the scene as it is at the call. The listings tolerate unset references
 * by skipping the entry or giving a default value. Only "spawn" changes the scene, and it does its
 * checks before asking the spawner for a zombie.
 */
#include "base/BaseCommands.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/Blocker.h"
#include "base/Chest.h"
#include "base/ChestAnim.h"
#include "base/CurrencyChest.h"
#include "base/BlockerUI.h"
#include "base/GuardController.h"
#include "base/GuardSkin.h"
#include "base/GuardWeapon.h"
#include "base/GunFloat.h"
#include "base/IUpgradeStat.h"
#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "base/Teleport.h"
#include "base/Trap.h"
#include "base/TrapUnlockedUI.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeInMap.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/Weapon.h"
#include "combat/Zombie.h"
#include "data/ItemData.h"
#include "data/MapLayoutData.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "data/ZombieData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace holdout {
namespace {

// The spawn command takes x and z from -1000 to 1000.
constexpr double MAX_COORDINATE = 1000.0;
// Only a bound for the argument's syntax. Whether the map has that barrier is decided by
// BarrierOf.
constexpr long long MAX_BARRIER = 1000;

// On null the error is already in the reply, so a caller has only to return false.
MapManager* RequireMap(Json& reply) {
    MapManager* map = Tamsk::Utilities::MapManager();
    if (!map) reply["error"] = "no map in the scene";
    return map;
}

// The map lists barriers by their Health, and the Barrier is found on the same object. The id is
// an index into barrierListEvent, the same one that Barriers prints and spawn accepts. An index
// past the end, an unset reference or an object without a Barrier gives null.
Barrier* BarrierOf(const MapManager& map, size_t id) {
    const Health* h = id < map.barrierListEvent.size() ? map.barrierListEvent[id].Get() : nullptr;
    return h ? h->GetGameObject().GetComponent<Barrier>() : nullptr;
}

// An unset room still gets an entry, shown as not open, so that ids match the indices of map.room.
Json Rooms(const MapManager& map) {
    Json list = Json::array();
    for (size_t i = 0; i < map.room.size(); ++i) {
        const engine::GameObject* r = map.room[i].Get();
        list.push_back({{"id", i}, {"open", r && r->ActiveInHierarchy()}});
    }
    return list;
}

// The id is the blocker's own ID, not its place in the list, and unset references are skipped.
// Look an entry up by its id, not by its position in the reply.
Json Blockers(const MapManager& map) {
    Json list = Json::array();
    for (size_t i = 0; i < map.blocker.size(); ++i) {
        const Blocker* b = map.blocker[i].Get();
        if (!b) continue;
        const glm::vec3 p = b->GetTransform().Position();
        const BlockerUI* ui = b->blockerUI.Get();
        const engine::GameObject* next = b->nextRoom.Get();
        // The paid and goldReceived keys carry the same number. The counted key takes the figure
        // from the blocker's UI and falls back to the paid sum when there is no UI. A blocker
        // without a next room is reported as not open.
        list.push_back({{"id", b->ID},
                        {"x", p.x},
                        {"z", p.z},
                        {"price", b->goldRequired},
                        {"paid", b->goldReceived},
                        {"counted", ui ? ui->goldReceivedUI : b->goldReceived},
                        {"open", next && next->ActiveInHierarchy()},
                        {"playerOn", b->isPlayerEntered},
                        {"goldReceived", b->goldReceived},
                        {"nextRoom", b->nextRoomID},
                        {"active", b->GetGameObject().ActiveInHierarchy()}});
    }
    return list;
}

// Ids are indices into barrierListEvent and may have gaps: if entry 1 has no Barrier, the reply
// holds 0 and then 2.
Json Barriers(const MapManager& map) {
    Json list = Json::array();
    for (size_t i = 0; i < map.barrierListEvent.size(); ++i) {
        const Barrier* b = BarrierOf(map, i);
        if (!b) continue;
        const Health* h = b->health.Get();
        // The barrier's parent is taken as its door and the door's parent as its room. The
        // position is the door's, or the barrier's own when it has no parent.
        const engine::Transform* door = b->GetTransform().GetParent();
        const glm::vec3 p = door ? door->Position() : b->GetTransform().Position();
        // Broken is read from the model's own switch, not from the hierarchy, so a whole barrier
        // inside a switched-off room is not reported as broken. A missing model does count as
        // broken.
        const engine::GameObject* model = b->model.Get();
        // The const_cast only serves to build a Ref for the comparison; nothing is changed through
        // it. The list is searched once per barrier.
        const bool spawnable =
            std::find(map.barrierListSpawnable.begin(), map.barrierListSpawnable.end(),
                      engine::Ref<Barrier>(const_cast<Barrier*>(b))) != map.barrierListSpawnable.end();
        const engine::Transform* room = door ? door->GetParent() : nullptr;
        list.push_back({{"id", i},
                        {"room", room ? room->GetGameObject().Name() : ""},
                        {"x", p.x},
                        {"z", p.z},
                        {"hp", h ? h->currentHealth : 0},
                        {"maxHp", h ? h->maximumHealth : 0},
                        {"broken", !model || !model->ActiveSelf()},
                        {"readyToFix", b->readyToFix},
                        {"spawnable", spawnable}});
    }
    return list;
}

// The switch has no default, so a compiler can warn when a new state is left out. A value outside
// the enum gives an empty text.
const char* LookName(UpgradeState look) {
    switch (look) {
        case UpgradeState::Available: return "available";
        case UpgradeState::Max: return "max";
        case UpgradeState::Ads: return "ads";
    }
    return "";
}

// Every upgrade station under the map (closed rooms' and unhired posts' too), in hierarchy
// order; each upgrade as its button shows it.
Json Stations(const MapManager& map) {
    std::vector<UpgradeInMap*> stations;
    map.GetGameObject().GetComponentsInChildren(stations, true);
    Json list = Json::array();
    std::vector<UpgradeButton*> buttons;
    for (const UpgradeInMap* s : stations) {
        // The UpgradeInMap component sits one level below the station's root. The name, the
        // position and the search for buttons all use that root, so a component without a parent
        // is skipped.
        const engine::Transform* root = s->GetTransform().GetParent();
        if (!root) continue;
        const glm::vec3 p = root->Position();
        Json upgrades = Json::array();
        // The vector is shared by all stations to save allocations, and is emptied here so that
        // one station's buttons do not show up under the next.
        buttons.clear();
        root->GetGameObject().GetComponentsInChildren(buttons, true);
        for (const UpgradeButton* b : buttons) {
            const IUpgradeStat* stat = b->Stat();
            // A button with no upgrade behind it has nothing to report and is left out.
            if (!stat) continue;
            // At level 5 of 5 max is true and the price is null, since there is no next level to
            // buy. At level 4 of 5 the price is GoldCost. The >= also covers a level above the
            // cap.
            const bool max = stat->CurLevelUI >= stat->LevelMax;
            upgrades.push_back({{"button", b->GetGameObject().Name()},
                                {"upgrade", stat->Description},
                                {"level", stat->CurLevelUI},
                                {"cap", stat->LevelMax},
                                {"price", max ? Json(nullptr) : Json(stat->GoldCost)},
                                {"max", max},
                                {"look", LookName(b->Look())}});
        }
        list.push_back({{"name", root->GetGameObject().Name()},
                        {"x", p.x},
                        {"z", p.z},
                        {"open", s->IsActiveAndEnabled()},
                        {"inZone", s->InInteractableZone},
                        {"shown", s->GroupShown()},
                        {"upgrades", std::move(upgrades)}});
    }
    return list;
}

// Without a spawner this gives an empty object rather than an error, so the "map" command can
// still return the rest.
Json Spawner(const MapManager& map) {
    const ZombieSpawner* s = map.zombieSpawner.Get();
    if (!s) return Json::object();
    return {{"waveNumber", s->waveNumber},   {"spawned", s->zombieSpawnedCount}, {"active", s->zombieActiveCount},
            {"total", s->totalZombieInWave}, {"interval", s->interval}, {"waveInterval", s->WaveInterval()},          {"running", s->IsWaveRunning()}};
}

glm::vec3 Spot(const engine::Component& c) { return c.GetTransform().Position(); }

// Follows each post to its holder, weapon and target, and to its skin and outfit. Any link may be
// unset; the values behind it then read as 0, false, null or an empty text, and the post stays in
// the list.
Json Guards(const MapManager& map) {
    Json list = Json::array();
    for (const engine::Ref<GuardController>& ref : map.guard) {
        const GuardController* g = ref.Get();
        if (!g) continue;
        const GuardWeapon* holder = g->guardWeapon.Get();
        const Weapon* w = holder ? holder->weapon.Get() : nullptr;
        // Having a target is not the same as firing: a weapon that has one but is switched off is
        // listed with the target's path and firing false.
        const engine::Transform* target = w ? w->WeaponTarget() : nullptr;
        const engine::GameObject* model = g->model.Get();
        const GuardSkin* skin = g->guardSkin.Get();
        const engine::Renderer* outfit = skin ? skin->skinnedMesh.Get() : nullptr;
        list.push_back({{"id", g->id},
                        {"x", Spot(*g).x},
                        {"z", Spot(*g).z},
                        {"level", g->level},
                        {"shown", model && model->ActiveInHierarchy()},
                        {"firing", w && w->IsActiveAndEnabled() && target},
                        {"target", target ? Json(target->GetGameObject().Path()) : Json(nullptr)},
                        {"damage", w ? w->localDamage : 0},
                        {"fireRate", w ? w->localFireRate : 0.0f},
                        {"lastFired", w ? w->LastFired : 0.0f},
                        {"outfit", outfit ? outfit->Material() : ""}});
    }
    return list;
}

// The charged key is the opposite of isCharging, and striking is true while the spike's tween
// runs. The spike's height is local to its parent, not a world height, and recharge is the fill
// amount of the dial.
Json Traps(const MapManager& map) {
    Json list = Json::array();
    for (const engine::Ref<Trap>& ref : map.trap) {
        const Trap* t = ref.Get();
        if (!t) continue;
        // A trap without a spike or dial is still listed, with 0 for spikeY or recharge.
        const engine::Transform* spike = t->spike.Get();
        const TrapUnlockedUI* dial = t->trapUnlockedUI.Get();
        const engine::Image* fill = dial ? dial->circleFill.Get() : nullptr;
        list.push_back({{"id", t->id},
                        {"x", Spot(*t).x},
                        {"z", Spot(*t).z},
                        {"unlocked", t->isUnlocked},
                        {"charged", !t->isCharging},
                        {"striking", t->isDoingTween},
                        {"damage", t->damage},
                        {"spikeY", spike ? spike->LocalPosition().y : 0.0f},
                        {"recharge", fill ? fill->GetFillAmount() : 0.0f}});
    }
    return list;
}

// Every chest, opened ones too (their object is off once claimed).
Json Chests(const MapManager& map) {
    Json list = Json::array();
    for (const engine::Ref<Chest>& ref : map.chest) {
        const Chest* c = ref.Get();
        if (!c) continue;
        const IChest* content = c->Content();
        const auto* currency = c->GetGameObject().GetComponent<CurrencyChest>();
        const ChestAnim* anim = c->chestAnim.Get();
        // The first test that holds names the stage. The animation is asked for its latest step
        // first, because a chest that shows its reward may also have opened and fallen. A
        // presenting chest that has no animation, or has not landed yet, reads as falling.
        const char* stage = !c->isOpened                      ? "closed"
                            : !c->IsPresenting()              ? "claimed"
                            : anim && anim->IsRewardShown()   ? "reward"
                            : anim && anim->HasOpened()       ? "opening"
                            : anim && anim->HasFallen()       ? "landed"
                                                              : "falling";
        // The content decides the kind when there is one. Without it, a chest that has no
        // CurrencyChest component counts as a DroneChest.
        const bool drone = content ? content->GetChestType() == ChestType::DroneChest
                                   : !currency;
        list.push_back({{"id", c->id},
                        {"x", Spot(*c).x},
                        {"z", Spot(*c).z},
                        {"kind", drone ? "DroneChest" : "CurrencyChest"},
                        {"opened", c->isOpened},
                        {"active", c->GetGameObject().ActiveInHierarchy()},
                        {"playerOn", c->IsPlayerOn()},
                        {"shown", c->IsPopUpShown()},
                        {"stage", stage},
                        {"gold", currency ? currency->goldRewardAmount : 0},
                        {"diamond", currency ? currency->diamondRewardAmount : 0}});
    }
    return list;
}

// A pad without a partner gives -1 as the partner's id. A missing gate reads as height 0 and a
// missing collider as trigger false, so these values alone do not prove that the parts exist.
Json Pads(const MapManager& map) {
    Json list = Json::array();
    for (const engine::Ref<Teleport>& ref : map.teleport) {
        const Teleport* t = ref.Get();
        if (!t) continue;
        const Teleport* partner = t->otherTeleport.Get();
        const engine::Transform* gate = t->gate.Get();
        const engine::BoxCollider* trigger = t->boxCollider.Get();
        list.push_back({{"id", t->id},
                        {"x", Spot(*t).x},
                        {"z", Spot(*t).z},
                        {"active", t->GetGameObject().ActiveInHierarchy()},
                        {"partner", partner ? partner->id : -1},
                        {"open", t->IsOpen()},
                        {"gateUp", t->isGateUp},
                        {"gateY", gate ? gate->LocalPosition().y : 0.0f},
                        {"trigger", trigger && trigger->IsEnabled()},
                        {"transferring", t->IsTransferring()}});
    }
    return list;
}

// A value outside the enum gives "?", so an unexpected state stands out in the reply.
const char* WeaponStateName(WeaponState s) {
    switch (s) {
        case WeaponState::Undiscovered: return "Undiscovered";
        case WeaponState::Unlockable: return "Unlockable";
        case WeaponState::Unlocked: return "Unlocked";
        case WeaponState::Golden: return "Golden";
    }
    return "?";
}

// The state comes from the player's save and not from the pedestal, so comparing it with
// modelShown and shown tells whether the scene has followed the save. Without a weapon record the
// name is empty and the price is 0.
Json Pedestals(const MapManager& map) {
    Json list = Json::array();
    for (const engine::Ref<GunFloat>& ref : map.gunFloat) {
        const GunFloat* g = ref.Get();
        if (!g) continue;
        const WeaponLocalData* record = g->weaponFloating;
        list.push_back({{"weapon", static_cast<int>(g->weaponID)},
                        {"name", record ? record->itemName : ""},
                        {"price", record ? record->unlockDiamondCost : 0},
                        {"x", Spot(*g).x},
                        {"z", Spot(*g).z},
                        {"active", g->GetGameObject().ActiveInHierarchy()},
                        {"state", WeaponStateName(PlayerSave::GetWeaponState(static_cast<int>(g->weaponID)))},
                        {"modelShown", g->ModelShown()},
                        {"shown", g->PopUpShown()},
                        {"inside", g->PlayerInside()}});
    }
    return list;
}

// The layout's props with what the scene made of them ("Prop<i>" in its room or under "Props").
Json Props(const MapManager& map) {
    Json list = Json::array();
    // The layout is looked up by the map's id. A map without one gives an empty list and no error.
    const MapLayoutData* layout = MapLayoutData::ForEnvironment(map.id);
    if (!layout) return list;
    const engine::Transform* outdoors = map.GetTransform().Find(MapPrefab::PROPS);
    for (size_t i = 0; i < layout->props.size(); ++i) {
        const LayoutProp& q = layout->props[i];
        // The number counts through the whole layout and not within a room, so the only prop of a
        // room may well be called Prop7.
        const std::string name = "Prop" + std::to_string(i);
        // A negative room means outdoors. Otherwise the index is checked against the list before
        // it is used: room 2 on a map with 2 rooms fails 2 < 2, the parent is null and the prop is
        // listed with built false.
        const engine::Transform* parent =
            q.roomID < 0 ? outdoors
            : static_cast<size_t>(q.roomID) < map.room.size() && map.room[static_cast<size_t>(q.roomID)]
                ? &map.room[static_cast<size_t>(q.roomID)]->GetTransform()
                : nullptr;
        const engine::Transform* prop = parent ? parent->Find(name.c_str()) : nullptr;
        // Kind, place and size are those of the layout, not measured from the built object. Only
        // built and shown come from the scene.
        list.push_back({{"id", i},
                        {"kind", MapLayoutData::PropKindName(q.kind)},
                        {"room", q.roomID},
                        {"x", q.position.x},
                        {"z", q.position.z},
                        {"sizeX", q.size.x},
                        {"sizeZ", q.size.z},
                        {"height", q.height},
                        {"built", prop != nullptr},
                        {"shown", prop && prop->GetGameObject().ActiveInHierarchy()}});
    }
    return list;
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A kind by its index or its record's name; -1 when there is none such. `names` gets them all.
int32_t KindOf(const std::string& word, const ZombieObjectPooler& pool, std::string& names) {
    const int32_t kinds = pool.KindCount();
    int32_t found = -1;
    for (int32_t k = 0; k < kinds; ++k) {
        const auto& list = pool.pooledObjectsList[static_cast<size_t>(k)];
        // The name is read from the first zombie in the kind's pool. When the pool is empty or the
        // zombie has no data, the index stands in as the name.
        const Zombie* sample = list.empty() ? nullptr : list.front().Get();
        const ZombieData* data = sample ? sample->zombieData.Get() : nullptr;
        const std::string name = data ? Lower(data->zombieName) : std::to_string(k);
        names += (names.empty() ? "" : "|") + name;
        // The first match is kept, but the loop runs on, because names has to hold every kind for
        // the error message. Both sides are lowered, so letter case does not matter.
        if (found < 0 && name == Lower(word)) found = k;
    }
    long long index = 0;
    // A word that parses as an integer is taken as an index, whatever the names are. With three
    // kinds, 2 gives 2, while 3 and -1 both give -1.
    if (Console::ParseInteger(word, index)) return index >= 0 && index < kinds ? static_cast<int32_t>(index) : -1;
    return found;
}

// Wraps a listing in a command without arguments. The lambda copies the two pointers and not the
// key's text, so key must outlive the console's use of it; the string literals passed below do.
void Register(Console& console, const char* name, const char* summary, Json (*list)(const MapManager&),
              const char* key) {
    console.Register({name, {}, summary, [list, key](const CommandArgs&, Json& r) {
                          const MapManager* map = RequireMap(r);
                          if (!map) return false;
                          r[key] = list(*map);
                          return true;
                      }});
}

}  // namespace

void RegisterBaseCommands(Console& console) {
    // Props are not part of this reply; they are listed only by "map props".
    console.Register(
        {"map", {}, "the map: id, rebuilds, its lists, spawner", [](const CommandArgs&, Json& r) {
             const MapManager* map = RequireMap(r);
             if (!map) return false;
             r["id"] = map->id;
             r["rebuilds"] = map->RebuildCount();
             r["rooms"] = Rooms(*map);
             r["blockers"] = Blockers(*map);
             r["barriers"] = Barriers(*map);
             r["spawner"] = Spawner(*map);
             r["guards"] = Guards(*map);
             r["traps"] = Traps(*map);
             r["stations"] = Stations(*map);
             r["chests"] = Chests(*map);
             r["pads"] = Pads(*map);
             r["pedestals"] = Pedestals(*map);
             return true;
         }});
    Register(console, "map rooms", "every room: id, open", Rooms, "rooms");
    Register(console, "map blockers", "every blocker: id, x, z, price, paid, counted (coins landed), open (its room), playerOn, goldReceived, nextRoom, active", Blockers, "blockers");
    Register(console, "map barriers", "every barrier: id, room, x, z, hp, maxHp, broken, readyToFix, spawnable",
             Barriers, "barriers");
    Register(console, "map stations",
             "every upgrade station: name, x, z, open, inZone, shown, upgrades (button, upgrade, level, cap, price, "
             "max, look)",
             Stations, "stations");
    Register(console, "map spawner", "the wave: waveNumber, spawned, active, total, interval, waveInterval, running", Spawner,
             "spawner");
    Register(console, "map guards",
             "every guard post: id, x, z, level, shown, firing, target, damage, fireRate, lastFired, outfit", Guards,
             "guards");
    Register(console, "map traps", "every trap: id, x, z, unlocked, charged, striking, damage, spikeY, recharge", Traps,
             "traps");
    Register(console, "map chests",
             "every chest: id, x, z, kind, opened, active, playerOn, shown (its popup), stage "
             "(closed|falling|landed|opening|reward|claimed), gold, diamond",
             Chests, "chests");
    Register(console, "map pads",
             "every teleport pad: id, x, z, active, partner, open, gateUp, gateY, trigger, transferring", Pads, "pads");
    Register(console, "map props", "every prop: id, kind, room (-1 outside), x, z, sizeX, sizeZ, height, built, shown",
             Props, "props");
    Register(console, "map pedestals",
             "every weapon pedestal: weapon, name, price, x, z, active, state, modelShown, shown (the offer), inside",
             Pedestals, "pedestals");
    // The handler reads its arguments by position: 0 is the kind, 1 is x, 2 is z and 3 is the
    // barrier, which may be left out. Changing their order here means changing the indices below.
    console.Register(
        {"spawn",
         {Arg::Word("kind"), Arg::Number("x", -MAX_COORDINATE, MAX_COORDINATE),
          Arg::Number("z", -MAX_COORDINATE, MAX_COORDINATE), Arg::Integer("barrier", 0, MAX_BARRIER).Optional()},
         "a zombie from the pool at (x, z), sent to smash the barrier or after the player",
         [](const CommandArgs& a, Json& r) {
             MapManager* map = RequireMap(r);
             if (!map) return false;
             ZombieSpawner* spawner = map->zombieSpawner.Get();
             // Instance is called only when IsExist reports a pool, so a scene without one gets
             // the error below.
             ZombieObjectPooler* pool = ZombieObjectPooler::IsExist() ? ZombieObjectPooler::Instance() : nullptr;
             if (!spawner || !pool) {
                 r["error"] = "the map has no zombie spawner or pool";
                 return false;
             }
             std::string names;
             const int32_t kind = KindOf(a.Text(0), *pool, names);
             if (kind < 0) {
                 // The message offers both ways to name a kind. With three kinds the range reads
                 // 0..2.
                 r["error"] = "no zombie kind \"" + a.Text(0) + "\" (kinds: " + names + " or 0.." +
                              std::to_string(pool->KindCount() - 1) + ")";
                 return false;
             }
             // Stays null when no barrier was given. A barrier that was given but not found is an
             // error, so a mistyped number does not quietly send the zombie somewhere else.
             Barrier* barrier = nullptr;
             if (a.Has(3)) {
                 barrier = BarrierOf(*map, static_cast<size_t>(a.Integer(3)));
                 if (!barrier) {
                     r["error"] = "no barrier " + a.Text(3) + " (the map has " +
                                  std::to_string(map->barrierListEvent.size()) + ")";
                     return false;
                 }
             }
             // The zombie is placed at height 0. Null is an expected result here and is reported
             // as an error.
             Zombie* z = spawner->SpawnZombieAt(kind, {a.Float(1), 0.0f, a.Float(2)}, barrier);
             if (!z) {
                 r["error"] = "no free zombie of kind " + std::to_string(kind) + " (its pool may not grow)";
                 return false;
             }
             const ZombieData* data = z->zombieData.Get();
             r["kind"] = data ? data->zombieName : std::to_string(kind);
             // The reply repeats the requested position rather than reading it back from the
             // zombie. The active count is read after the spawn.
             r["x"] = a.Float(1);
             r["z"] = a.Float(2);
             r["barrier"] = a.Has(3) ? Json(a.Integer(3)) : Json(nullptr);
             r["active"] = spawner->zombieActiveCount;
             return true;
         }});
}

}  // namespace holdout
