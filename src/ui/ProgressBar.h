#pragma once
// The level progress bar: kills over the wave's total. Shown at the start of a level it is full
// and empties; each kill sets its target to kills / total. Shown again after a death it only
// empties (the next kill sets the target back).
// Bus: hears StartGameLevel, ZombieDead, Dead. Game time (the fill animation).
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/Observer.h"
#include "kit/UIFillAnimation.h"

class ProgressBar : public UIFillAnimation {
public:
    engine::Ref<engine::Text> curLevel;
    engine::Ref<engine::Text> nextLevel;
    int32_t zombieKilled = 0;
    bool isStartLevel = true;

    void Awake() override;
    void OnEnable() override;

    void ResetCounter();
    void UpdateProgressBar(EventData data);
    void OnPlayerDeath();
};
