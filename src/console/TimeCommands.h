#pragma once
// Console commands of the engine's clocks and state: step, frames, timescale, state, hash.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

class FrameStepper;

// `step` and `frames` advance the game through `stepper`.
void RegisterTimeCommands(Console& console, engine::Engine& engine, FrameStepper& stepper);

}  // namespace holdout
