/*
 * Advances the engine by up to a requested number of fixed frames, through the installed runner or
 * step by step.
 */
#include "console/FrameStepper.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace holdout {

int64_t FrameStepper::Run(int64_t frames) {
    if (frames <= 0) return 0;
    return runner ? runner(frames) : RunPlain(engine, frames);
}

int64_t FrameStepper::RunPlain(engine::Engine& engine, int64_t frames) {
    int64_t ran = 0;
    // A quit raised during step 3 of 10 returns 3.
    for (; ran < frames && !engine::Application::IsQuitRequested(); ++ran) engine.StepFixed();
    return ran;
}

}  // namespace holdout
