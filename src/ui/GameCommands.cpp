/*
 * Gives the console a snapshot of the running game and a way to start a level. `game` collects its
 * report from small helpers that tolerate an absent player, map, spawner or UI. `play` goes
 * through the UI event system instead of calling the gameplay, so it first checks that the button
 * is visible, uncovered and interactable. A refusal returns false with the reason in "error".
 */
#include "ui/GameCommands.h"

#include <algorithm>

#include "base/MapManager.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/Weapon.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GPBase.h"
#include "gameplay/GPExecutor.h"
#include "ui/UIManager.h"

namespace holdout {
namespace {

// Gives null when there is no player. A player without a health component is reported with 0 hit
// points and as not alive.
Json PlayerState() {
    const PlayerController* p = Tamsk::Utilities::Player();
    if (!p) return nullptr;
    Json j;
    const glm::vec3 at = p->GetTransform().Position();
    const Health* h = p->health.Get();
    j["x"] = at.x;
    j["z"] = at.z;
    j["hp"] = h ? h->currentHealth : 0;
    j["maxHp"] = h ? h->maximumHealth : 0;
    j["alive"] = h && h->currentHealth > 0;
    const Weapon* w = p->CurrentWeapon();
    j["weapon"] = w ? Json(w->weaponLocalData.itemName) : Json(nullptr);
    return j;
}

// The three counts are present in every report and read 0 without a map or spawner, so a reader
// need not test for missing keys.
Json Zombies(const MapManager* map) {
    Json j;
    const ZombieSpawner* s = map ? map->zombieSpawner.Get() : nullptr;
    j["alive"] = s ? s->zombieActiveCount : 0;
    j["spawned"] = s ? s->zombieSpawnedCount : 0;
    j["total"] = s ? s->totalZombieInWave : 0;
    return j;
}

// The barriers of the open rooms, with the map's ids (`map barriers`) and their doorways.
Json Barriers(const MapManager* map) {
    Json list = Json::array();
    if (!map) return list;
    // The id is the index in barrierListEvent, and skipped entries still use theirs up: if entry 1
    // of three is left out, the ids reported are 0 and 2.
    for (size_t i = 0; i < map->barrierListEvent.size(); ++i) {
        const Health* h = map->barrierListEvent[i].Get();
        Barrier* b = h ? h->GetGameObject().GetComponent<Barrier>() : nullptr;
        // An entry counts only if its object has a Barrier that is also in barrierListSpawn, the
        // list that stands for the open rooms.
        if (!b || std::find(map->barrierListSpawn.begin(), map->barrierListSpawn.end(), engine::Ref<Barrier>(b)) ==
                      map->barrierListSpawn.end())
            continue;
        // The parent marks the doorway; a barrier without a parent reports its own position.
        const engine::Transform* door = b->GetTransform().GetParent();
        const glm::vec3 at = door ? door->Position() : b->GetTransform().Position();
        Json j;
        j["id"] = i;
        j["x"] = at.x;
        j["z"] = at.z;
        j["hp"] = h->currentHealth;
        j["maxHp"] = h->maximumHealth;
        // Judged by the model being absent or switched off, not by the hit points, so the two
        // values can be read independently.
        j["broken"] = !b->model || !b->model->ActiveSelf();
        list.push_back(std::move(j));
    }
    return list;
}

// The modal panel on top, or null: what covers the base for the player.
Json OpenPanel() {
    if (!UIManager::IsExist()) return nullptr;
    const UIManager* ui = UIManager::Instance();
    // The order decides when several panels are open: game over comes before the inventory, and
    // both before the HUD panels.
    if (const engine::GameObject* over = ui->gameOverPanel.Get(); over && over->ActiveInHierarchy()) return "GameOver";
    if (const engine::GameObject* inv = ui->inventoryPanel.Get(); inv && inv->ActiveInHierarchy()) return "Inventory";
    // Dropping the first 4 characters removes "HUD/", so "HUD/FreeGold" is reported as "FreeGold".
    // A new entry needs the same prefix.
    for (const char* name : {"HUD/Settings", "HUD/FreeGold"})
        if (const engine::GameObject* o = engine::FindGameObject(name); o && o->ActiveInHierarchy())
            return std::string(name).substr(4);
    return nullptr;
}

}  // namespace

void RegisterGameCommands(Console& console) {
    console.Register({"game", {}, "level (stored, from 0), environment, inGameplay, paused, gold, diamond, player, zombies, "
                                  "barriers, panel",
                      [](const CommandArgs&, Json& r) {
                          // May be null, hence the test before IsInGameplay is read.
                          const GPBase* g = Tamsk::Utilities::Gameplay();
                          const MapManager* map = Tamsk::Utilities::MapManager();
                          r["level"] = PlayerSave::CurrentGameLevel();
                          r["environment"] = Tamsk::Utilities::MapId();
                          r["inGameplay"] = g && g->IsInGameplay;
                          r["paused"] = GPExecutor::IsExist() && GPExecutor::Instance()->IsPause;
                          r["gold"] = PlayerSave::Gold();
                          r["diamond"] = PlayerSave::Diamond();
                          r["player"] = PlayerState();
                          r["zombies"] = Zombies(map);
                          r["barriers"] = Barriers(map);
                          r["panel"] = OpenPanel();
                          return true;
                      }});
    console.Register({"play", {}, "presses the play button as a finger would (refused when it is hidden or covered)",
                      [](const CommandArgs&, Json& r) {
                          engine::GameObject* button = engine::FindGameObject("HUD/PlayButton");
                          // Tests the whole hierarchy, so the button also counts as hidden when a
                          // parent is inactive.
                          if (!button || !button->ActiveInHierarchy()) {
                              const GPBase* g = Tamsk::Utilities::Gameplay();
                              r["error"] = g && g->IsInGameplay ? "the play button is hidden: a level is running"
                                                                : "the play button is hidden";
                              return false;
                          }
                          auto& events = engine::Engine::Current().GetSubsystem<engine::EventSystem>();
                          glm::vec2 at{0.0f};
                          // Compares click handlers, not the objects hit, because the topmost hit
                          // may be a child of the button, such as its label. If no screen point
                          // can be found, this test is skipped.
                          if (events.ScreenPointOf(*button, at) &&
                              engine::EventSystem::ClickHandlerOf(events.Raycast(at)) !=
                                  engine::EventSystem::ClickHandlerOf(button)) {
                              r["error"] = "the play button is covered";
                              return false;
                          }
                          // A button object without a Selectable passes; only one that is present
                          // and not interactable refuses the press.
                          if (auto* s = button->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) {
                              r["error"] = "the play button is not interactable";
                              return false;
                          }
                          events.Click(*button);
                          r["pressed"] = true;
                          // Read after the click, so the reply tells whether the game is in a
                          // level once the button's handlers have run.
                          const GPBase* g = Tamsk::Utilities::Gameplay();
                          r["inGameplay"] = g && g->IsInGameplay;
                          return true;
                      }});
}

}  // namespace holdout
