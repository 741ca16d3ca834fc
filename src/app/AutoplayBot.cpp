#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "base/CollectibleCollector.h"
#include "base/CollectibleMagnet.h"
#include "base/MapManager.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/Weapon.h"
#include "combat/Zombie.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GPBase.h"

namespace holdout {
namespace {

constexpr float KITE_DISTANCE = 3.2f;   // closer than this, a hunting zombie is run from
constexpr float PICKUP_REACH = 6.0f;    // pieces within this are walked to between levels
constexpr float ARRIVE = 0.35f;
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

bool InLevel() {
    const GPBase* g = Tamsk::Utilities::Gameplay();
    return g && g->IsInGameplay;
}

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
    glm::vec3 next = target;
    for (int i = 0; i < n; ++i) {
        glm::vec3 d = corners[i] - from;
        d.y = 0.0f;
        if (glm::length(d) > 0.2f) {
            next = corners[i];
            break;
        }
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
    engine::GameObject* target = engine::FindGameObject(path);
    if (!target || !target->ActiveInHierarchy()) return false;
    auto* selectable = target->GetComponent<engine::Selectable>();
    if (selectable && !selectable->IsInteractable()) return false;
    // A finger on the element's centre, as a person taps: down, then up next frame.
    auto& events = engine.GetSubsystem<engine::EventSystem>();
    glm::vec2 at{0.0f};
    if (!events.ScreenPointOf(*target, at)) return false;
    if (engine::EventSystem::ClickHandlerOf(events.Raycast(at)) != engine::EventSystem::ClickHandlerOf(target))
        return false;  // covered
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
        phase = Phase::Fighting;
        levelStart = engine.GetClock().Time();
        current = LevelResult{};
        current.level = PlayerSave::CurrentGameLevel() + 1;
        current.environment = Tamsk::Utilities::MapId();
        const Health* hp = Tamsk::Utilities::Player() ? Tamsk::Utilities::Player()->health.Get() : nullptr;
        current.lowestHp = hp ? hp->currentHealth : 0;
        return;
    }
    PlayerController* player = Tamsk::Utilities::Player();
    const glm::vec3 at = player->GetTransform().Position();
    // A damaged barrier is repaired for free by walking into it.
    if (const MapManager* map = Tamsk::Utilities::MapManager()) {
        for (const engine::Ref<Barrier>& ref : map->barrierListSpawnable) {
            if (const Barrier* b = ref.Get(); b && b->readyToFix) {
                // The repair needs a step into the gap: one already standing in it steps back in
                // first, as a player would.
                const engine::Transform& door = b->GetTransform();
                if (stepOutFrames > 0) {
                    --stepOutFrames;
                    Stick(SteerTo(at, door.Position() - door.Forward() * STEP_OUT_METRES, 0.2f));
                    return;
                }
                const glm::vec2 stick = SteerTo(at, door.Position(), 0.1f);
                if (stick == glm::vec2(0.0f)) stepOutFrames = STEP_OUT_FRAMES;
                Stick(stick);
                return;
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
            return;
        }
    }
    Stick({0, 0});
    Tap("HUD/PlayButton");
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
        phase = Phase::InBase;
    }
}

void AutoplayBot::Report(const char* result) {
    current.result = result;
    if (MapManager* map = Tamsk::Utilities::MapManager()) {
        if (const ZombieSpawner* s = map->zombieSpawner.Get())
            current.kills = s->zombieSpawnedCount - s->zombieActiveCount;
    }
    current.gold = CollectibleCollector::CollectedGoldThisLevel;
    current.diamond = CollectibleCollector::CollectedDiamondThisLevel;
    results.push_back(current);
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
    return line;
}

int AutoplayBot::Play(int levels, const std::function<bool()>& stepFrame,
                      const std::function<void(const LevelResult&)>& onResult) {
    const double perLevel = LEVEL_TIMEOUT_SECONDS + 120.0;
    const auto maxFrames = static_cast<uint64_t>(perLevel * levels / engine.Config().fixedDelta);
    std::vector<LevelResult> batch;
    int played = 0;
    for (uint64_t frame = 0; played < levels && frame < maxFrames; ++frame) {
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
