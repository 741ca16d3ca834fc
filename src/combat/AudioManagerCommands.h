#pragma once
// Console commands of the game's sounds: audio (the engine's answer plus the manager's tracks,
// running jobs and the last acts with type, action and time), audio play|stop|restart <type>
// [fade]. What the haptics played is the engine's `haptics`.
#include "console/Console.h"

namespace holdout {

void RegisterAudioManagerCommands(Console& console);

}  // namespace holdout
