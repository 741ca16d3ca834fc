#pragma once
// Console commands of the engine's clocks and state: step, frames, timescale, state, hash.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterTimeCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
