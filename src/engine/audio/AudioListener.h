#pragma once
// The global listener volume (0 silences everything, 1 is full), for the sound setting.
namespace engine {

class AudioListener {
public:
    static float Volume();
    static void SetVolume(float value);  // clamped to [0, 1]
};

}  // namespace engine
