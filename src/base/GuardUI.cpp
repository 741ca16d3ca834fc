/*
 * Switches a guard post's markers between for hire, hired and capped, and shuts the upgrade
 * station once the cap is reached. Init sets the whole state, UnlockGuard moves it to hired, and
 * MaxLevelFeedback reacts to a purchase.
 */
#include "base/GuardUI.h"

#include <string>

#include "base/GuardController.h"
#include "base/InteractableInMap.h"
#include "base/MapManager.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/Utilities.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"
#include "kit/PopScale.h"

int32_t GuardUI::LevelCap() {
    const MapManager* map = Tamsk::Utilities::MapManager();
    return map && map->mapLimitation ? map->mapLimitation->guardLevel : -1;
}

void GuardUI::Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}

void GuardUI::Init(int32_t level, bool isUnlocked) {
    if (level == LevelCap()) {
        Show(notUnlockedUI, false);
        Show(unlockedUI, false);
    } else {
        Show(notUnlockedUI, !isUnlocked);
        Show(unlockedUI, isUnlocked);
    }
    SetLevelText(level);
}

// Turns on the hired marker but does not touch the for-hire one, unlike Init, which sets both.
void GuardUI::UnlockGuard(int32_t level) {
    SetLevelText(level);
    Show(unlockedUI, true);
}

void GuardUI::SetLevelText(int32_t level) {
    if (engine::Text* t = textLevel.Get()) t->SetText(std::to_string(level));
}

// Compares the guard's level as it stands now, so it must run after the new level is stored.
void GuardUI::MaxLevelFeedback(GuardController& guard) {
    if (guard.level != LevelCap()) return;
    if (PopScale* group = groupBtn.Get()) group->OnClose();
    InteractableInMap* station = upgradeInMap.Get();
    if (station) {
        if (PopScale* zone = station->interactableArea.Get()) zone->OnClose();
        // Cleared by hand because the zone closes while the player may still be standing in it.
        station->InInteractableZone = false;
    }
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    // A missing gameplay object counts as being between levels, so the event is raised then too.
    if (!gameplay || !gameplay->IsInGameplay) Raise<EventID::OutUpgradeZone>();
}
