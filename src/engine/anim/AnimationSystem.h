#pragma once
// Steps animators, clip players, skeletal stand-ins and particle effects in the Animation
// phase, in the order they were enabled. A component is in the list exactly while it is
// active and enabled. Slots of components that leave during a walk are nulled and the list
// is compacted afterwards, so callbacks may enable, disable or destroy others safely.
// A steady frame never allocates.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AnimationSystem;

// Base of every component the Animation phase advances.
class AnimatedComponent : public Component {
public:
    // gameDelta is scaled by the time scale, realDelta is not; each component picks its clock.
    virtual void Advance(float gameDelta, float realDelta) = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnAnimatedEnable() {}
    virtual void OnAnimatedDisable() {}

private:
    friend class AnimationSystem;
    int32_t animSlot = -1;
};

class AnimationSystem final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Animators);

    void OnFrameStep(FrameStep phase) override;
    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    size_t Count() const { return live; }

private:
    void Compact();

    std::vector<AnimatedComponent*> list;
    size_t live = 0;
    bool dirty = false;
    bool walking = false;
};

}  // namespace engine
