#include "ui/ProgressBar.h"

#include <string>

#include "base/MapManager.h"
#include "base/ZombieSpawner.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

// Listening from the moment it wakes, with the HUD at scene start: a bar that first started
// when first shown would miss the kills of the level's first half second.
void ProgressBar::Awake() {
    UIFillAnimation::Awake();
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &ProgressBar::ResetCounter));
    bus.AddObserver(EventID::ZombieDead, CallbackObserverParam::Bind(this, &ProgressBar::UpdateProgressBar));
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &ProgressBar::OnPlayerDeath));
}

void ProgressBar::OnEnable() {
    if (isStartLevel) SetTargetValue(1.0f, true);
    SetTargetValue(0.0f, false);
    const int level = PlayerSave::CurrentGameLevel();
    if (engine::Text* t = curLevel.Get()) t->SetText(std::to_string(level + 1));
    if (engine::Text* t = nextLevel.Get()) t->SetText(std::to_string(level + 2));
}

void ProgressBar::ResetCounter() {
    isStartLevel = true;
    zombieKilled = 0;
}

void ProgressBar::UpdateProgressBar(EventData) {
    ++zombieKilled;
    MapManager* map = Tamsk::Utilities::MapManager();
    ZombieSpawner* spawner = map ? map->zombieSpawner.Get() : nullptr;
    const int32_t total = spawner ? spawner->totalZombieInWave : 0;
    if (total > 0) SetTargetValue(static_cast<float>(zombieKilled) / static_cast<float>(total), false);
}

void ProgressBar::OnPlayerDeath() { isStartLevel = false; }
