#include "services/Transitions.h"

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace {

engine::Routine RunNextFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    if (action) action();
}

}  // namespace

void Transitions::Start() { FadeOut(); }

void Transitions::FadeIn(std::function<void()> actionComplete) { NextFrame(std::move(actionComplete)); }

void Transitions::FadeOut(std::function<void()> onOpened) { NextFrame(std::move(onOpened)); }

void Transitions::NextFrame(std::function<void()> action) {
    if (!action) return;
    if (IsActiveAndEnabled()) {
        engine::StartRoutine(*this, RunNextFrame(std::move(action)));
        return;
    }
    // Not running (hidden with its scene): a real-time call a frame from now does the same.
    engine::DelayedCall(1.0f / 120.0f, std::move(action), true);
}
