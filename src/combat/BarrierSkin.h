#pragma once
// The barrier's look per barrier level: entry i of modelSkin shows at level i, none past the
// list. An upgrade changes the look while the visual root is popped down to nothing.
// Bus: hears UpgradeBarrier. Clock: the pop runs on the tween clock of UpgradeFeedback.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BarrierSkin : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> modelSkin;

    void Start() override;
    void SetCurrentBarrierSkin();
    void UpgradeBarrier();
};
