#pragma once
// Console commands of the engine core: step, frames, timescale, state, quit, help.
#include "app/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterCoreCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
