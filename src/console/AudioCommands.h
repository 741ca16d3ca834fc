#pragma once
// Console commands of sound and haptics: audio, haptics.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterAudioCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
