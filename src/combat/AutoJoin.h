#pragma once
// Put on a limb object beside a BoneJoins: when it wakes it joins its own object's skinned
// meshes onto the BoneJoins' objPlayer, then destroys its own object, leaving only the
// re-skinned copies on the target skeleton.
#include "engine/core/Component.h"

class AutoJoin : public engine::Component {
public:
    void Awake() override;
};
