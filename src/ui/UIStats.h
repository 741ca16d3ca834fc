#pragma once
// The weapon's card in the guns tab: stars for its stored level, its name, the damage and
// fire rate at that level and its description with one plus per level; the preview labels
// show what an upgrade would give.
// No bus events; no clock.
#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kit/StarDisplay.h"

class UIStats : public engine::Component {
public:
    engine::Ref<StarDisplay> starDisplay;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> damage;
    engine::Ref<engine::Text> fireRate;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> damagePreview;
    engine::Ref<engine::Text> fireRatePreview;
    engine::Ref<engine::Text> descriptionPreview;

    void Display(const WeaponLocalData& weapon);
    void SetPreview(float dmgAmount, float fireRateAmount);
};
