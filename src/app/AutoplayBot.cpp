#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

#include "base/Blocker.h"
#include "base/Chest.h"
#include "base/ChestAnim.h"
#include "base/IChest.h"
#include "base/CollectibleCollector.h"
#include "base/CollectibleMagnet.h"
#include "base/GuardController.h"
#include "base/GuardPrefab.h"
#include "base/IUnlockObject.h"
#include "base/IUpgradeStat.h"
#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "base/Trap.h"
#include "base/TrapPrefab.h"
#include "base/UnlockObject.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeGuard.h"
#include "base/UpgradeInMap.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/Weapon.h"
#include "combat/Zombie.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GPBase.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"

namespace holdout {
namespace {

constexpr float KITE_DISTANCE = 3.2f;   // closer than this, a hunting zombie is run from
constexpr float PICKUP_REACH = 6.0f;    // pieces within this are walked to between levels
constexpr int TAP_COOLDOWN_FRAMES = 30;
constexpr double CLEAR_WAIT_SECONDS = 3.5;  // real: the sweep of pieces comes 2.5 s after the win
constexpr int MAX_CORNERS = 32;

bool Alive(const Zombie& z) {
    const Health* h = z.health.Get();
    return z.GetGameObject().ActiveInHierarchy() && h && h->currentHealth > 0;
}

template <typename F>
void ForEachZombie(F&& f) {
    const ZombieObjectPooler* pool = ZombieObjectPooler::IsExist() ? ZombieObjectPooler::Instance() : nullptr;
    if (!pool) return;
    for (const auto& kind : pool->pooledObjectsList)
        for (const engine::Ref<Zombie>& ref : kind)
            if (Zombie* z = ref.Get(); z && Alive(*z)) f(*z);
}

// How much a sensible player wants each purchase: lower first. Damage and health keep the
// player alive, a room is progress, guards and traps defend on their own.
constexpr int RANK_ROOM = 2;
constexpr int RANK_GUARD_HIRE = 3;
constexpr int RANK_TRAP_BUY = 7;

// Each purchase made lowers the want for its kind again by this much, so the spending spreads.
constexpr int RANK_PER_PURCHASE = 2;

struct UpgradeName {
    const char* description;  // the button's label
    const char* bought;       // as the bot's line names it
    int rank;
};
constexpr UpgradeName UPGRADES[] = {
    {"DAMAGE", "gun damage", 0},  {"HEALTH", "health", 1},   {"FIRE RATE", "gun fire rate", 4},
    {"GUARD", "guard", 5},        {"BARRICADE", "barricade", 6}, {"TRAPS", "traps", 8},
    {"SPEED", "speed", 9},
};

const UpgradeName* NameOf(const IUpgradeStat& stat) {
    for (const UpgradeName& u : UPGRADES)
        if (stat.Description == u.description) return &u;
    return nullptr;
}

IUpgradeStat* StatOf(const engine::Ref<engine::Component>& button) {
    const auto* b = static_cast<const UpgradeButton*>(button.Get());
    return b ? b->Stat() : nullptr;
}

bool InLevel() {
    const GPBase* g = Tamsk::Utilities::Gameplay();
    return g && g->IsInGameplay;
}

// A path ("HUD/PlayButton") is followed down from the roots only; a bare name searches the
// scene. The bot looks for panels that are mostly not there every frame.
engine::GameObject* Find(const char* pathOrName) {
    return std::strchr(pathOrName, '/') ? engine::FindGameObjectByPath(pathOrName) : engine::FindGameObject(pathOrName);
}

bool Shown(const char* path) {
    const engine::GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

constexpr float TUTORIAL_STEP_METRES = 2.0f;  // the first move the tutorial asks for
constexpr float CORNER_REACHED_METRES = 0.02f;
constexpr float CORNER_PASS_METRES = 0.2f;

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& e) : engine(e) {}

glm::vec2 AutoplayBot::SteerTo(const glm::vec3& from, const glm::vec3& target, float arrive) {
    glm::vec3 flat = target - from;
    flat.y = 0.0f;
    if (glm::length(flat) <= arrive) return glm::vec2(0.0f);
    glm::vec3 corners[MAX_CORNERS];
    engine::NavPathStatus status = engine::NavPathStatus::Invalid;
    const auto& nav = engine::Engine::Current().GetSubsystem<engine::Navigation>();
    const int n = nav.HasNavMesh() ? nav.CalculatePath(from, target, corners, MAX_CORNERS, &status) : 0;
    // The first corner is where we stand. A corner close by is passed over only when the one
    // after it is in plain sight: sliding along a wall stops a little short of the corner the
    // way turns at, and steering past it from there pushes into the wall for ever.
    glm::vec3 next = target;
    for (int i = 0; i < n; ++i) {
        glm::vec3 d = corners[i] - from;
        d.y = 0.0f;
        const float away = glm::length(d);
        if (away <= CORNER_REACHED_METRES) continue;
        next = corners[i];
        if (away > CORNER_PASS_METRES || i + 1 >= n) break;
        glm::vec3 reached;
        if (!nav.MoveAlongSurface(from, corners[i + 1], reached)) break;
        reached.y = corners[i + 1].y;
        if (glm::length(reached - corners[i + 1]) <= CORNER_REACHED_METRES) next = corners[i + 1];
        break;
    }
    glm::vec3 d = next - from;
    d.y = 0.0f;
    const float len = glm::length(d);
    return len > 1e-4f ? glm::vec2(d.x, d.z) / len : glm::vec2(0.0f);
}

void AutoplayBot::Stick(glm::vec2 value) {
    if (value == held) return;
    held = value;
    engine.GetSubsystem<engine::Input>().InjectMove(engine::MoveSource::Automation, value);
}

bool AutoplayBot::Tap(const char* path) {
    if (pressCooldown > 0) return false;
    return TapObject(Find(path));
}

bool AutoplayBot::Tappable(engine::GameObject* target, glm::vec2& at) const {
    if (!target || !target->ActiveInHierarchy()) return false;
    auto* selectable = target->GetComponent<engine::Selectable>();
    if (selectable && !selectable->IsInteractable()) return false;
    auto& events = engine.GetSubsystem<engine::EventSystem>();
    if (!events.ScreenPointOf(*target, at)) return false;
    // Not covered by another element at its centre.
    return engine::EventSystem::ClickHandlerOf(events.Raycast(at)) == engine::EventSystem::ClickHandlerOf(target);
}

bool AutoplayBot::TapObject(engine::GameObject* target) {
    if (pressCooldown > 0) return false;
    // A finger on the element's centre, as a person taps: down, then up next frame.
    glm::vec2 at{0.0f};
    if (!Tappable(target, at)) return false;
    auto& input = engine.GetSubsystem<engine::Input>();
    input.InjectPointer(7, engine::PointerPhase::Down, at);
    input.InjectPointer(7, engine::PointerPhase::Up, at);
    pressCooldown = TAP_COOLDOWN_FRAMES;
    return true;
}

glm::vec2 AutoplayBot::Flee(const glm::vec3& at) const {
    glm::vec3 push(0.0f);
    ForEachZombie([&](Zombie& z) {
        if (z.zombieState != ZombieState::Seeking) return;
        glm::vec3 d = at - z.GetTransform().Position();
        d.y = 0.0f;
        const float len = glm::length(d);
        if (len < KITE_DISTANCE && len > 1e-3f) push += d / (len * len);
    });
    if (glm::length(push) < 1e-4f) return glm::vec2(0.0f);
    // Of sixteen headings, the one closest to straight away that the surface lets us walk.
    const auto& nav = engine.FindSubsystem<engine::Navigation>();
    const glm::vec3 away = glm::normalize(push);
    float best = -2.0f;
    glm::vec2 choice(0.0f);
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 0.3926991f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        glm::vec3 reached = at + dir * 1.5f;
        if (nav && nav->HasNavMesh()) nav->MoveAlongSurface(at, at + dir * 1.5f, reached);
        const float walked = glm::length(glm::vec2(reached.x - at.x, reached.z - at.z));
        const float score = glm::dot(dir, away) + (walked > 1.2f ? 0.0f : -1.5f);
        if (score > best) {
            best = score;
            choice = glm::vec2(dir.x, dir.z);
        }
    }
    return choice;
}

void AutoplayBot::Think() {
    if (pressCooldown > 0) --pressCooldown;
    PlayerController* player = Tamsk::Utilities::Player();
    if (!player) {
        Stick({0, 0});
        return;
    }
    if (phase != phaseSeen) {
        phaseSeen = phase;
        phaseSince = engine.GetClock().Time();
    }
    switch (phase) {
        case Phase::InBase: ThinkInBase(); break;
        case Phase::Fighting: ThinkFighting(); break;
        case Phase::Cleared: ThinkCleared(); break;
        case Phase::Down: ThinkDown(); break;
    }
}

void AutoplayBot::ThinkInBase() {
    // After a decline the old scene still runs its lost level until the reload lands.
    if (const GPBase* g = Tamsk::Utilities::Gameplay(); g && g->GetInstanceId() == lostIn) return;
    if (InLevel()) {
        Flush();
        buying = Purchase{};
        givenUp.clear();
        chestSince = -1.0;
        equipFrames = 0;
        phase = Phase::Fighting;
        levelStart = engine.GetClock().Time();
        current = LevelResult{};
        current.level = PlayerSave::CurrentGameLevel() + 1;
        current.environment = Tamsk::Utilities::MapId();
        const Health* hp = Tamsk::Utilities::Player() ? Tamsk::Utilities::Player()->health.Get() : nullptr;
        current.lowestHp = hp ? hp->currentHealth : 0;
        current.maxHp = hp ? hp->maximumHealth : 0;
        return;
    }
    if (ClaimChest()) return Doing("claiming a chest");
    if (EquipBetterWeapon()) return Doing("equipping a weapon");
    // A panel that opened on the way (the wardrobe, the free-gold offer, the rating prompt) is closed.
    if (Tap("HUD/Inventory/Panel/Close") || Tap("HUD/FreeGold/Panel/NoThanks") ||
        Tap("HUD/NotEnoughDiamond/Panel/NoThanks") || Tap("RateGameDialog/Panel/Later"))
        return Doing("closing a panel");
    PlayerController* player = Tamsk::Utilities::Player();
    const glm::vec3 at = player->GetTransform().Position();
    // A damaged barrier is repaired for free by walking into it, unless the tutorial holds the
    // stick on the upgrade button: then walking goes nowhere until the button is pressed.
    const MapManager* repairMap = Shown("ArrowUpgradeButton") ? nullptr : Tamsk::Utilities::MapManager();
    if (const MapManager* map = repairMap) {
        for (const engine::Ref<Barrier>& ref : map->barrierListSpawnable) {
            if (const Barrier* b = ref.Get(); b && b->readyToFix) {
                // The repair needs a step into the gap: one already standing in it steps back in
                // first, as a player would.
                const engine::Transform& door = b->GetTransform();
                if (stepOutFrames > 0) {
                    --stepOutFrames;
                    Stick(SteerTo(at, door.Position() - door.Forward() * STEP_OUT_METRES, 0.2f));
                    return Doing("stepping out of a barrier");
                }
                const glm::vec2 stick = SteerTo(at, door.Position() - door.Forward() * REPAIR_INSIDE_METRES, 0.1f);
                if (stick == glm::vec2(0.0f)) stepOutFrames = STEP_OUT_FRAMES;
                Stick(stick);
                return Doing("walking into a barrier to repair it");
            }
        }
    }
    // Pieces lying near are picked up first.
    if (CollectibleCollector* collector = CollectibleCollector::IsExist() ? CollectibleCollector::Instance() : nullptr) {
        float nearest = PICKUP_REACH;
        const CollectibleMagnet* target = nullptr;
        for (const engine::Ref<CollectibleMagnet>& ref : collector->collectibleList) {
            const CollectibleMagnet* m = ref.Get();
            if (!m) continue;
            const float d = glm::length(m->GetTransform().Position() - at);
            if (d < nearest) {
                nearest = d;
                target = m;
            }
        }
        if (target) {
            Stick(SteerTo(at, target->GetTransform().Position(), 0.5f));
            return Doing("picking up a piece");
        }
    }
    if (FollowTutorial(at)) return Doing("following the tutorial");
    if (buying.kind == BuyKind::None && OpenDroneChest()) return Doing("opening the drone chest");
    if (Shop()) return Doing("shopping");
    // A station's zone hides the play button and a stand's price covers it: then the way back
    // to the start comes first.
    glm::vec2 playAt{0.0f};
    if (!Tappable(Find("HUD/PlayButton"), playAt)) {
        Stick(SteerTo(at, home, 0.5f));
        return Doing("walking back to the play button");
    }
    Doing("pressing play");
    Stick({0, 0});
    if (Tap("HUD/PlayButton")) Flush();
}

void AutoplayBot::CacheShop() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    const engine::ObjectId scene = gameplay ? gameplay->GetInstanceId() : engine::ObjectId{};
    if (scene == shopScene) return;
    // Once per scene: the stations and their buttons never change while it lives.
    shopScene = scene;
    upgradeButtons.clear();
    buying = Purchase{};
    const MapManager* map = Tamsk::Utilities::MapManager();
    if (!map) return;
    if (const engine::Transform* start = MapPrefab::PlayerStart(map->GetGameObject())) home = start->Position();
    std::vector<UpgradeButton*> buttons;
    map->GetGameObject().GetComponentsInChildren(buttons, true);
    for (UpgradeButton* b : buttons) upgradeButtons.emplace_back(b);
}

bool AutoplayBot::ChoosePurchase() {
    const int gold = PlayerSave::Gold();
    const MapManager* map = Tamsk::Utilities::MapManager();
    if (!map || gold <= 0) return false;
    Purchase best;
    int bestRank = std::numeric_limits<int>::max();
    int bestKind = 0;
    int currentKind = 0;  // of the candidate being considered
    auto consider = [&](int rank, const Purchase& p) {
        if (onlyItem && p.item.Get() != onlyItem) return;
        if (rank >= bestRank || p.cost > gold || p.cost <= 0) return;
        for (const engine::ObjectId& id : givenUp)
            if (p.item.Get() && p.item.Get()->GetInstanceId() == id) return;
        best = p;
        bestRank = rank;
        bestKind = currentKind;
    };
    for (const engine::Ref<engine::Component>& ref : upgradeButtons) {
        const auto* button = static_cast<const UpgradeButton*>(ref.Get());
        IUpgradeStat* stat = StatOf(ref);
        const UpgradeName* name = stat ? NameOf(*stat) : nullptr;
        const int kind = name ? static_cast<int>(name - UPGRADES) : 0;
        const engine::Button* tap = button ? button->upgradeBtn.Get() : nullptr;
        if (!name || !tap || !stat->IsInit || stat->CurLevelUI >= stat->LevelMax) continue;
        // Its station stands in an open room (a guard post's only for a hired guard).
        const engine::Transform* zone = button->GetTransform().GetParent();
        const UpgradeInMap* station = nullptr;
        for (const engine::Transform* t = zone; t && !station; t = t->GetParent())
            if (const engine::Transform* z = t->Find("Zone")) station = z->GetGameObject().GetComponent<UpgradeInMap>();
        if (!station || !station->GetGameObject().ActiveInHierarchy()) continue;
        Purchase p{BuyKind::Upgrade, engine::Ref<engine::GameObject>(&station->GetGameObject()),
                   engine::Ref<engine::GameObject>(&tap->GetGameObject()), ref, stat->GoldCost, stat->UpgradeLevel, 0.0};
        currentKind = kind;
        consider(name->rank + RANK_PER_PURCHASE * boughtOfKind[kind], p);
    }
    for (const engine::Ref<Blocker>& ref : map->blocker) {
        Blocker* b = ref.Get();
        if (retrying || !b || !b->GetGameObject().ActiveInHierarchy()) continue;
        const engine::GameObject* next = b->nextRoom.Get();
        if (next && next->ActiveInHierarchy()) continue;
        currentKind = KIND_ROOM;
        consider(RANK_ROOM + RANK_PER_PURCHASE * boughtOfKind[KIND_ROOM], Purchase{BuyKind::Room, engine::Ref<engine::GameObject>(&b->GetGameObject()), {},
                                     engine::Ref<engine::Component>(b), b->goldRequired - b->goldReceived,
                                     b->goldReceived, 0.0});
    }
    auto stand = [&](engine::Component& item, engine::GameObject* standObject, int kind, int rank) {
        rank += RANK_PER_PURCHASE * boughtOfKind[kind];
        currentKind = kind;
        const UnlockObject* u = standObject ? standObject->GetComponent<UnlockObject>() : nullptr;
        const IUnlockObject* sold = u ? u->Unlockable() : nullptr;
        const engine::Button* tap = u ? u->unlockBtn.Get() : nullptr;
        if (!sold || !tap || !standObject->ActiveInHierarchy()) return;
        consider(rank, Purchase{BuyKind::Stand, engine::Ref<engine::GameObject>(standObject),
                                engine::Ref<engine::GameObject>(&tap->GetGameObject()),
                                engine::Ref<engine::Component>(&item), sold->GetUnlockCost(), 0, 0.0});
    };
    for (const engine::Ref<GuardController>& ref : map->guard)
        if (GuardController* g = ref.Get(); g && !g->IsUnlocked()) stand(*g, GuardPrefab::Stand(*g), KIND_GUARD_HIRE, RANK_GUARD_HIRE);
    for (const engine::Ref<Trap>& ref : map->trap)
        if (Trap* t = ref.Get(); t && !t->isUnlocked) stand(*t, TrapPrefab::Stand(*t), KIND_TRAP_BUY, RANK_TRAP_BUY);
    if (best.kind == BuyKind::None) return false;
    best.startedAt = engine.GetClock().Time();
    best.wantKind = bestKind;
    buying = best;
    return true;
}

bool AutoplayBot::PurchaseDone(int& spent, std::string& label) const {
    engine::Component* item = buying.item.Get();
    if (!item) return false;
    switch (buying.kind) {
        case BuyKind::Upgrade: {
            const IUpgradeStat* stat = StatOf(buying.item);
            if (!stat || stat->UpgradeLevel <= buying.before) return false;
            const UpgradeName* name = NameOf(*stat);
            label = name ? name->bought : stat->Description;
            if (const auto* g = dynamic_cast<const UpgradeGuard*>(stat); g && g->guard.Get())
                label += " " + std::to_string(g->guard.Get()->id) + " level";
            label += " " + std::to_string(stat->CurLevelUI);
            spent = buying.cost;
            return true;
        }
        case BuyKind::Room: {
            const auto* b = static_cast<const Blocker*>(item);
            const engine::GameObject* next = b->nextRoom.Get();
            if (!next || !next->ActiveInHierarchy()) return false;
            label = "room " + std::to_string(b->nextRoomID);
            spent = buying.cost;
            return true;
        }
        case BuyKind::Stand:
            if (const auto* g = dynamic_cast<const GuardController*>(item)) {
                if (!g->IsUnlocked()) return false;
                label = "guard " + std::to_string(g->id);
            } else if (const auto* t = dynamic_cast<const Trap*>(item)) {
                if (!t->isUnlocked) return false;
                label = "trap " + std::to_string(t->id);
            } else {
                return false;
            }
            spent = buying.cost;
            return true;
        case BuyKind::None: break;
    }
    return false;
}

bool AutoplayBot::Shop() {
    CacheShop();
    const glm::vec3 at = Tamsk::Utilities::Player()->GetTransform().Position();
    if (buying.kind != BuyKind::None) {
        int spent = 0;
        std::string label;
        if (PurchaseDone(spent, label)) {
            shopBought.push_back(std::move(label));
            ++boughtOfKind[buying.wantKind];
            shopSpent += spent;
            buying = Purchase{};
        } else if (engine.GetClock().Time() - buying.startedAt > PURCHASE_TIMEOUT_SECONDS || !buying.zone.Get()) {
            if (const engine::Component* item = buying.item.Get()) givenUp.push_back(item->GetInstanceId());
            buying = Purchase{};
        } else {
            const glm::vec2 stick = SteerTo(at, buying.zone.Get()->GetTransform().Position(), 0.3f);
            Stick(stick);
            // On the spot: a blocker takes the gold by itself, a station or a stand needs the tap.
            // The tutorial stops the player at the zone's edge and points at the button.
            if ((stick == glm::vec2(0.0f) || Shown("ArrowUpgradeButton")) && buying.kind != BuyKind::Room)
                TapObject(buying.button.Get());
            return true;
        }
    }
    return ChoosePurchase();
}

bool AutoplayBot::FollowTutorial(const glm::vec3& at) {
    if (Shown("Tutorial/DragToMove")) {
        Stick(SteerTo(at, home + glm::vec3(0.0f, 0.0f, TUTORIAL_STEP_METRES), 0.3f));
        return true;
    }
    if (buying.kind != BuyKind::None) return false;
    CacheShop();
    const MapManager* map = Tamsk::Utilities::MapManager();
    if (!map) return false;
    const engine::Component* wanted = nullptr;
    if (Shown("Tutorial/UnlockRoom") && !map->blocker.empty()) wanted = map->blocker[0].Get();
    if (Shown("Tutorial/ArrowUpgradeArea") || Shown("ArrowUpgradeButton"))
        for (const engine::Ref<engine::Component>& ref : upgradeButtons)
            if (const IUpgradeStat* stat = StatOf(ref); stat && stat->Description == UPGRADES[0].description) {
                wanted = ref.Get();
                break;
            }
    if (!wanted) return false;
    onlyItem = wanted;
    const bool chosen = ChoosePurchase();
    onlyItem = nullptr;
    return chosen;
}

bool AutoplayBot::ClaimChest() {
    const MapManager* map = Tamsk::Utilities::MapManager();
    if (!map) return false;
    for (const engine::Ref<Chest>& ref : map->chest) {
        Chest* c = ref.Get();
        if (!c || !c->IsPresenting()) continue;
        // The presentation runs with the game paused: watch it, and claim once the reward shows.
        Stick({0, 0});
        const ChestAnim* anim = c->chestAnim.Get();
        engine::Button* claim = c->claimBtn.Get();
        if (anim && anim->IsRewardShown() && claim && TapObject(&claim->GetGameObject())) {
            const IChest* content = c->Content();
            shopBought.push_back(content && content->GetChestType() == ChestType::DroneChest ? "drone chest" : "chest");
            chestSince = -1.0;
        }
        return true;
    }
    return false;
}

bool AutoplayBot::OpenDroneChest() {
    const MapManager* map = Tamsk::Utilities::MapManager();
    if (!map) return false;
    for (const engine::Ref<Chest>& ref : map->chest) {
        Chest* c = ref.Get();
        const IChest* content = c ? c->Content() : nullptr;
        if (!content || content->GetChestType() != ChestType::DroneChest || c->isOpened ||
            !c->GetGameObject().ActiveInHierarchy())
            continue;
        if (std::find(givenUp.begin(), givenUp.end(), c->GetInstanceId()) != givenUp.end()) continue;
        const double now = engine.GetClock().Time();
        if (chestSince < 0.0) chestSince = now;
        if (now - chestSince > PURCHASE_TIMEOUT_SECONDS) {
            // Out of reach: tried again after the next level.
            givenUp.push_back(c->GetInstanceId());
            chestSince = -1.0;
            return false;
        }
        const glm::vec3 at = Tamsk::Utilities::Player()->GetTransform().Position();
        const glm::vec2 stick = SteerTo(at, c->GetTransform().Position(), 0.3f);
        Stick(stick);
        if (stick == glm::vec2(0.0f))
            if (engine::Button* open = c->openBtn.Get()) TapObject(&open->GetGameObject());
        return true;
    }
    return false;
}

void AutoplayBot::Flush() {
    if (!pending) return;
    // Read now: pieces of the level still land in the base after it ends.
    current.gold = CollectibleCollector::CollectedGoldThisLevel;
    current.diamond = CollectibleCollector::CollectedDiamondThisLevel;
    current.bought = std::move(shopBought);
    current.goldSpent = shopSpent;
    shopBought.clear();
    shopSpent = 0;
    results.push_back(current);
    pending = false;
}

void AutoplayBot::ThinkFighting() {
    PlayerController* player = Tamsk::Utilities::Player();
    const Health* hp = player->health.Get();
    const int nowHp = hp ? hp->currentHealth : 0;
    if (!InLevel()) {
        // The wave is cleared: the stored level has advanced; the pieces fly in a little later.
        current.playerHp = lastHp;
        current.gameSeconds = engine.GetClock().Time() - levelStart;
        clearedAt = engine.GetClock().UnscaledTime();
        phase = Phase::Cleared;
        Stick({0, 0});
        return;
    }
    // Read only inside the level: its end refills the player.
    if (nowHp > 0) lastHp = nowHp;
    current.lowestHp = std::max(0, std::min(current.lowestHp, nowHp));
    if (nowHp <= 0) {
        current.playerHp = 0;
        current.gameSeconds = engine.GetClock().Time() - levelStart;
        downAt = engine.GetClock().UnscaledTime();
        phase = Phase::Down;
        Stick({0, 0});
        return;
    }
    if (engine.GetClock().Time() - levelStart > LEVEL_TIMEOUT_SECONDS) {
        current.playerHp = nowHp;
        current.gameSeconds = engine.GetClock().Time() - levelStart;
        Report("timeout");
        phase = Phase::InBase;
        return;
    }
    const glm::vec3 at = player->GetTransform().Position();
    const glm::vec2 flee = Flee(at);
    if (flee != glm::vec2(0.0f)) {
        Stick(flee);
        return;
    }
    // Nothing close: when the gun has nothing to shoot, walk toward the nearest zombie inside
    // (hunting) but stop short of it; zombies still at their barriers are waited for.
    const Weapon* gun = player->CurrentWeapon();
    const float range = gun ? gun->weaponLocalData.fireRange : 5.0f;
    float nearest = std::numeric_limits<float>::max();
    glm::vec3 goal = at;
    ForEachZombie([&](Zombie& z) {
        if (z.zombieState != ZombieState::Seeking) return;
        const float d = glm::length(z.GetTransform().Position() - at);
        if (d < nearest) {
            nearest = d;
            goal = z.GetTransform().Position();
        }
    });
    if (nearest < std::numeric_limits<float>::max() && nearest > range * 0.8f) {
        Stick(SteerTo(at, goal, range * 0.7f));
        return;
    }
    Stick({0, 0});
}

void AutoplayBot::ThinkCleared() {
    if (engine.GetClock().UnscaledTime() - clearedAt < CLEAR_WAIT_SECONDS) return;
    Report("won");
    retrying = false;
    phase = Phase::InBase;
}

void AutoplayBot::ThinkDown() {
    // The revive needs a rewarded video; the bot declines once the button shows, which
    // replays the level from a freshly loaded scene.
    if (!InLevel()) {
        phase = Phase::InBase;
        return;
    }
    if (Tap("HUD/GameOver/Panel/NoThanks")) {
        if (const GPBase* g = Tamsk::Utilities::Gameplay()) lostIn = g->GetInstanceId();
        Report("lost");
        retrying = true;
        phase = Phase::InBase;
    }
}

void AutoplayBot::Report(const char* result) {
    current.result = result;
    if (MapManager* map = Tamsk::Utilities::MapManager()) {
        if (const ZombieSpawner* s = map->zombieSpawner.Get())
            current.kills = s->zombieSpawnedCount - s->zombieActiveCount;
    }
    // Reported once the shopping after it is done, with what it bought.
    pending = true;
}

void AutoplayBot::TakeResults(std::vector<LevelResult>& out) {
    out.clear();
    out.swap(results);
}

}  // namespace holdout

namespace holdout {

Json AutoplayBot::LevelResult::ToJson() const {
    Json line;
    line["level"] = level;
    line["environment"] = environment;
    line["result"] = result;
    line["gameSeconds"] = std::round(gameSeconds * 10.0) / 10.0;
    line["kills"] = kills;
    line["gold"] = gold;
    line["diamond"] = diamond;
    line["playerHp"] = playerHp;
    line["lowestHp"] = lowestHp;
    line["maxHp"] = maxHp;
    line["bought"] = bought;
    line["goldSpent"] = goldSpent;
    return line;
}

int AutoplayBot::Play(int levels, const std::function<bool()>& stepFrame,
                      const std::function<void(const LevelResult&)>& onResult) {
    const double perLevel = LEVEL_TIMEOUT_SECONDS + 120.0;
    const auto maxFrames = static_cast<uint64_t>(perLevel * levels / engine.Config().fixedDelta);
    std::vector<LevelResult> batch;
    int played = 0;
    for (uint64_t frame = 0; played < levels && frame < maxFrames; ++frame) {
        // A bot that never gets back into a level has found a state it cannot leave: say so
        // instead of playing on for hours.
        if (phase == Phase::InBase && engine.GetClock().Time() - phaseSince > BASE_TIMEOUT_SECONDS) {
            engine::Log::Error("autoplay: " + std::to_string(static_cast<int>(BASE_TIMEOUT_SECONDS)) +
                               " game seconds in the base without starting a level, last " + doing +
                               "; the bot stops here");
            break;
        }
        Think();
        if (!stepFrame()) break;
        TakeResults(batch);
        for (const LevelResult& r : batch) {
            onResult(r);
            ++played;
        }
    }
    return played;
}

}  // namespace holdout

namespace holdout {
namespace {

// How much an owned weapon is worth to the bot: the design prices the stronger guns higher,
// and the golden form of a gun beats its normal one. -1 when it is not the player's.
int WeaponWorth(const WeaponLocalData& w) {
    const WeaponState state = PlayerSave::GetWeaponState(w);
    if (state != WeaponState::Unlocked && state != WeaponState::Golden) return -1;
    return w.unlockDiamondCost * 2 + (state == WeaponState::Golden ? 1 : 0);
}

}  // namespace

bool AutoplayBot::EquipBetterWeapon() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db || equipFrames > EQUIP_GIVE_UP_FRAMES) return false;
    // Asked every frame in the base: the weapons are read from the store only once it changed.
    const uint64_t revision = engine::Prefs::Revision();
    if (revision != 0 && revision == noBetterWeaponAt) return false;
    const int inUse = PlayerSave::GetWeaponIsUsing();
    int best = -1, bestWorth = -1, inUseWorth = -1;
    for (const WeaponLocalData& w : db->weaponList) {
        const int worth = WeaponWorth(w);
        if (w.id == inUse) inUseWorth = worth;
        if (worth > bestWorth) {
            best = w.id;
            bestWorth = worth;
        }
    }
    if (best < 0 || best == inUse || bestWorth <= inUseWorth) {
        noBetterWeaponAt = revision;
        return false;
    }
    const UIManager* hud = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    engine::GameObject* panel = hud ? hud->inventoryPanel.Get() : nullptr;
    const UIInventory* inventory = panel ? panel->GetComponent<UIInventory>() : nullptr;
    if (!inventory) return false;
    if (!inventory->IsOpen()) {
        // Only while nothing else is under way, and only once its button shows.
        if (buying.kind != BuyKind::None || !Tap("HUD/InventoryButton")) return false;
        Stick({0, 0});
        ++equipFrames;
        return true;
    }
    Stick({0, 0});
    ++equipFrames;
    const UIInventoryWeaponTab* guns = inventory->uiInventoryWeaponTab.Get();
    const UIPreviewWeapon* preview = guns ? guns->uiPreviewWeapon.Get() : nullptr;
    if (!preview || preview->ShownWeapon() != best) {
        if (inventory->lastTab != 0) Tap("GunsTab");
        else Tap(("Gun" + std::to_string(best)).c_str());
        return true;
    }
    Tap("HUD/Inventory/Panel/GunsPage/WeaponEquip/InventoryEquipButton");
    return true;
}

}  // namespace holdout
