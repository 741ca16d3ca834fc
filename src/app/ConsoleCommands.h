#pragma once
// Console commands of the engine core: step, frames, timescale, state, quit, help.
#include "app/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

class FrameStepper;

// `step` and `frames` advance the game through `stepper`.
void RegisterCoreCommands(Console& console, engine::Engine& engine, FrameStepper& stepper);

}  // namespace holdout
