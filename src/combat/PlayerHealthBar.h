#pragma once
// The player's bar over its head: a fill (the player's current / maximum health) cut into one
// segment per hit point by separators, separator i shown at length x (i + 1) / M when i < M - 1.
// Separators the list lacks are made when the maximum grows (an upgrade, a skin), never in a
// frame of play. It listens from its Start, after the controller's, so a new maximum is read
// before the bar is cut again.
// Bus: hears UpgradeStat and ChangeSkin (SplitHealthBar). Clock: game time (the fill tween).
#include <vector>

#include "combat/IHealthBar.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "kit/UIFillAnimation.h"

class Health;

class PlayerHealthBar : public UIFillAnimation, public IHealthBar {
public:
    static constexpr float SEPARATOR_WIDTH = 1.5f;   // canvas units, at most
    static constexpr float SEPARATOR_SHARE = 0.25f;  // of a segment, at most

    engine::Ref<engine::Image> healthBarBG;
    std::vector<engine::Ref<engine::Image>> health;  // the separators
    float length = 0.0f;
    float sizeY = 0.0f;

    void Init() override;
    void ShowHP(float hp, float hpMax) override;
    void SplitHealthBar();

    void Start() override;

private:
    float Fraction() const;
    Health* Holder() const;
    engine::Ref<Health> holder;
};
