/*
 * Acts on the current engine's shared TweenManager, so the kill is not limited to tweens started
 * here.
 */
#include "kit/TweenSettings.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

void TweenSettings::OnEnable() {
    // Clamped before the cast: -1 would otherwise become 4294967295.
    const auto tweens = static_cast<uint32_t>(std::max(0, tweenersCapacity));
    const auto sequences = static_cast<uint32_t>(std::max(0, sequencesCapacity));
    engine::Engine::Current().GetSubsystem<engine::TweenManager>().SetCapacity(tweens, sequences);
}

void TweenSettings::OnDestroy() {
    // The engine may already be gone by now.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().GetSubsystem<engine::TweenManager>().KillAll();
}
