#pragma once
// The planks of a hurt barrier fall away: of each look's planks, only the share of health left
// (rounded up) stands, the top ones going first; a rebuild or an upgrade puts them back.
// Follows the Health each frame by comparing two integers, so every path that changes it
// (hits, rebuilds, upgrades, a new look shown) is seen without hooks; work only on a change.
#include <cstdint>
#include <vector>

#include "combat/Health.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BarrierWear : public engine::Component {
public:
    engine::Ref<Health> health;
    // Per look, its planks from the bottom up.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> planks;

    void LateUpdate() override;
    // How many of `count` planks stand at that health (0 when dead, all when full).
    static int Standing(int count, int32_t current, int32_t maximum);

private:
    int32_t seenCurrent = -1;
    int32_t seenMaximum = -1;
};
