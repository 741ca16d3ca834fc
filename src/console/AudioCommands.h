#pragma once
// Console commands of sound and haptics: audio, haptics.
#include "console/Console.h"

namespace engine {
class AudioSystem;
class Engine;
}

namespace holdout {

void RegisterAudioCommands(Console& console, engine::Engine& engine);
// The device, listener volume and playing sources, as `audio` answers them.
void AudioState(engine::AudioSystem& audio, Json& reply);

}  // namespace holdout
