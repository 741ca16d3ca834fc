#pragma once
// Turns the gameplay into analytics events: a level's start, its win with the currency
// collected from the wave, its loss, the rebuild of every barrier, each coin paid into a room
// blocker. Times are whole seconds of game time spent in the level (paused time does not count).
// The level reported is the one played (its stored index + 1 at its start), so that a win is
// reported under the number its start was, not the next one the win already stored.
// Bus: hears StartGameLevel, EndGameLevelData, Dead, RebuildAllBarrier; raises nothing.
// Clock: game time (the level's time played).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/Observer.h"

class Blocker;
class GPBase;

class GameplayAnalytics : public engine::Component {
public:
    static constexpr const char* POSITION_ENEMIES = "enemies";

    float timePlayedThisLevel = 0.0f;
    engine::Ref<GPBase> gameplay;  // whose IsInGameplay says the level runs

    void Start() override;
    void Update() override;

    int32_t LevelPlayed() const { return levelPlayed; }

private:
    void OnStartGameLevel();
    void OnEndGameLevelData();
    void OnDead();
    void OnRebuildAllBarrier();
    void OnBlockerCoin(Blocker& blocker);
    int32_t SecondsPlayed() const;

    int32_t levelPlayed = 1;
};
