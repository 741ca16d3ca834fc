/*
 * Runs a barrier's repair cycle from bus events and the player's trigger contact. Start binds the
 * handlers and then sizes the health from the saved barrier level. The end of a level arms a
 * damaged barrier through readyToFix, and a walk-in, a repair-all or the next level's start
 * disarms it. That flag also decides how an upgrade changes the health.
 */
#include "combat/Barrier.h"

#include <string>

#include "combat/Health.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "foundation/GameEvents.h"
#include "gameplay/GameLayers.h"

void Barrier::Start() {
    if (!health) health = GetGameObject().GetComponent<Health>();
    if (!barrierData)
        if (const GameDatabase* db = Tamsk::Utilities::GameDB()) barrierData = &db->barrierData;
    InitObserver();
    GetData();
}

void Barrier::InitObserver() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &Barrier::UnableToRebuild));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &Barrier::AbleToRebuild));
    bus.AddObserver(EventID::RebuildAllBarrier, CallbackObserverVoid::Bind(this, &Barrier::RebuildBarrier));
    bus.AddObserver(EventID::UpgradeBarrier, CallbackObserverVoid::Bind(this, &Barrier::UpgradeBarrier));
}

void Barrier::GetData() {
    Health* h = health.Get();
    if (!h) return;
    if (!barrierData) {
        engine::Log::Error("Barrier: \"" + GetGameObject().Path() + "\" has no barrier table; its health stays " +
                           std::to_string(h->maximumHealth));
        return;
    }
    const auto& table = barrierData->healthUpgradeStat;
    const int level = PlayerSave::BarrierLevel();
    // The sign is tested before the cast, since a negative level would turn into a huge index. A
    // level out of range keeps the present health.
    if (level < 0 || static_cast<size_t>(level) >= table.size()) {
        engine::Log::Error("Barrier: barrier level " + std::to_string(level) + " has no healthUpgradeStat entry (" +
                           std::to_string(table.size()) + " entries); \"" + GetGameObject().Path() +
                           "\" keeps its health");
        return;
    }
    const int32_t max = table[static_cast<size_t>(level)];
    if (readyToFix) h->SetMaxHealth(max);
    else h->SetUpgradeHealth(max);
}

glm::vec3 Barrier::GetRandomPositionInsideBox() {
    engine::Random& random = engine::Engine::Current().GetRandom();
    // Two separate statements fix the order of the draws, x then z, so the same random state gives
    // the same point.
    const float x = random.Range(-halfSize.x, halfSize.x);
    const float z = random.Range(-halfSize.z, halfSize.z);
    randomPosInBox = glm::vec3(x, 0.0f, z);
    const engine::Transform* box = spawnBox.Get();
    if (!box) {
        engine::Log::Error("Barrier: \"" + GetGameObject().Path() +
                           "\" has no spawn box; zombies appear at the barrier");
        box = &GetTransform();
    }
    return box->Position() + randomPosInBox;
}

void Barrier::ShowMarker(bool shown) {
    if (engine::GameObject* marker = canvasFix.Get()) marker->SetActive(shown);
}

void Barrier::UnableToRebuild() {
    readyToFix = false;
    ShowMarker(false);
}

void Barrier::AbleToRebuild() {
    const Health* h = health.Get();
    if (!h || h->IsFullHealth()) return;
    readyToFix = true;
    ShowMarker(true);
}

void Barrier::RebuildBarrier() {
    readyToFix = false;
    ShowMarker(false);
    if (Health* h = health.Get()) h->ResetHealthWithModel();
}

void Barrier::UpgradeBarrier() {
    GetData();
    // Raised after GetData, so listeners of UpgradeDefense run once the new maximum has been
    // applied.
    Raise<EventID::UpgradeDefense>();
}

void Barrier::OnTriggerEnter(engine::Collider& other) {
    if (!readyToFix || other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    // The planks' +z faces out of the base.
    if (const engine::GameObject* planks = model.Get()) {
        const glm::vec3 local = planks->GetTransform().InverseTransformPoint(other.GetTransform().Position());
        // With a limit of 0.45, a player at local z -0.3 is refused and one at -0.6 gets the
        // repair. Only entering the trigger is tested, so a refused player has to leave it and
        // come back in.
        if (local.z > -REPAIR_INSIDE) return;
    }
    // Clears readyToFix before the event goes out, so a further contact cannot repair and raise it
    // again.
    RebuildBarrier();
    Raise<EventID::RebuildBarrier>();
}
