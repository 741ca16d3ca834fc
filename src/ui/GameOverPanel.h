#pragma once
// Shown on the player's death: "Level n" (the level being played), a revive for a rewarded
// video ("Revive"), and after 3 real seconds a no-thanks button that can be pressed once per
// showing: it asks for an interstitial ("No_Thanks") and replays the level when it has closed.
// Bus: raises Revive when the reward was earned and the player's health is revivable.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GameOverPanel : public engine::Component {
public:
    static constexpr float NO_THANKS_DELAY = 3.0f;  // real seconds

    engine::Ref<engine::Button> revive;
    engine::Ref<engine::Button> noThanks;
    engine::Ref<engine::Text> level;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Revive();
    void Replay();

private:
    void OnReviveClick();
    void OnNoThanksClick();
    engine::Tween showNoThanks;
};
