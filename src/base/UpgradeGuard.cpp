/*
 * Carries a guard's level between his GuardController and the shared upgrade fields: Init copies
 * it in, LoadData writes it back and shows it with the next price.
 */
#include "base/UpgradeGuard.h"

#include "base/GuardController.h"
#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

void UpgradeGuard::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeGuard");
    LevelMax = caps ? caps->guardLevel : 1;
    const GuardController* g = guard.Get();
    if (!g) engine::Log::Error("UpgradeGuard on " + GetGameObject().Path() + ": no guard post; nothing is sold");
    // Init has to run again whenever the guard's level changes elsewhere, or the next LoadData
    // writes the old UpgradeLevel back over it.
    UpgradeLevel = g ? g->level : 0;
    EventID = EventID::None;
    Description = "GUARD";
    IsInit = g != nullptr;
}

void UpgradeGuard::LoadData() {
    GuardController* g = guard.Get();
    if (!IsInit || !g) return;
    g->level = UpgradeLevel;
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    ShowLevel(g->level, db ? &db->guardUpgradeData.upgradeCost : nullptr, g->level, "guardUpgradeData.upgradeCost");
}

void UpgradeGuard::UpgradeSuccess() {
    if (GuardController* g = guard.Get()) g->onUpgrade.Invoke(*g);
}
