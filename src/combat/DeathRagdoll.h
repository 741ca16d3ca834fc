#pragma once
// Swaps the animated model for its ragdoll on death: the ragdoll takes the model's pose bone by
// bone and is left where the body fell, beside the zombie rather than under it. The engine has
// no 3-D physics, so the ragdoll does not fall by itself: onActiveRagdoll is where a builder
// hangs the motion (the zombie prefab topples it with a tween).
// Bound to events of the zombie; nothing calls it directly. Bus: none. Clock: none of its own.
#include <cstdint>
#include <string>

#include "combat/CopyBones.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DeathRagdoll : public engine::Component {
public:
    bool copyBone = true;
    bool preCopyBones = true;  // pair the bones on creation rather than on the first death
    bool disableOriginal = true;
    bool canActiveMultipleTimes = false;
    engine::Ref<engine::GameObject> original;  // the animated model
    engine::Ref<engine::GameObject> ragdoll;
    engine::Event<> onActiveRagdoll;
    engine::Event<> onActiveOriginal;
    engine::Event<const std::string&> onDeath;  // the reason
    CopyBones::Bones originalBones;
    CopyBones::Bones ragdollBones;
    int32_t activeCount = 0;

    void Awake() override;
    void OnDisable() override;

    // False when it already ran and may not run again.
    bool ActiveRagdoll(const std::string& deathReason);
    bool ActiveRagdoll() { return ActiveRagdoll(std::string()); }
    bool ActiveOriginal();

private:
    void BuildBones();
};
