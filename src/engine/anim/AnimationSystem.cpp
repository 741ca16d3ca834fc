/*
 * Keeps enabled animated components in a flat list and advances them once per frame step. Each
 * component stores its own slot, so leaving needs no search; the slot is nulled and the gap closed
 * after the next walk.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/core/Engine.h"

namespace engine {

void AnimatedComponent::OnEnable() {
    Engine::Current().GetSubsystem<AnimationSystem>().Add(*this);
    OnAnimatedEnable();
}

void AnimatedComponent::OnDisable() {
    OnAnimatedDisable();
    if (AnimationSystem* system = Engine::Current().FindSubsystem<AnimationSystem>()) system->Remove(*this);
}

void AnimationSystem::Add(AnimatedComponent& c) {
    if (c.animSlot >= 0) return;
    c.animSlot = static_cast<int32_t>(list.size());
    list.push_back(&c);
    ++live;
}

void AnimationSystem::Remove(AnimatedComponent& c) {
    if (c.animSlot < 0) return;
    list[static_cast<size_t>(c.animSlot)] = nullptr;
    c.animSlot = -1;
    --live;
    dirty = true;
}

void AnimationSystem::OnFrameStep(FrameStep) {
    const Clock& clock = Engine::Current().GetClock();
    const float game = clock.DeltaTime();
    const float real = clock.UnscaledDeltaTime();
    walking = true;
    // Components enabled during the walk wait for the next frame.
    const size_t count = list.size();
    // Reads by index because an Add from a callback may reallocate the list.
    for (size_t i = 0; i < count; ++i)
        if (AnimatedComponent* c = list[i]) c->Advance(game, real);
    walking = false;
    if (dirty) Compact();
}

void AnimationSystem::Compact() {
    size_t out = 0;
    // Packs in place: the write position never passes the read position, and enable order is kept.
    for (AnimatedComponent* c : list) {
        if (!c) continue;
        c->animSlot = static_cast<int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
    dirty = false;
}

}  // namespace engine
