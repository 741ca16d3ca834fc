#pragma once
// Steps playback in the Audio phase: asks the device how many frames the frame's real
// time calls for and mixes (or, on a silent device, only advances) every enabled source.
// Also holds the listener volume and the clip library. A frame allocates nothing once
// the mix buffer has grown to the largest frame seen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Audio);

    AudioSystem();
    ~AudioSystem() override;

    void OnFrameStep(FrameStep phase) override;

    AudioDevice& Device() { return *device; }
    // nullptr puts the silent device back.
    void SetDevice(std::unique_ptr<AudioDevice> value);

    float ListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float value);

    AudioClipLibrary& Clips() { return clips; }

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    // Enabled sources in the order they were enabled.
    const std::vector<AudioSource*>& Sources() const { return sources; }
    // The last mixed buffer (empty on a silent device).
    const std::vector<float>& LastMix() const { return mix; }

private:
    std::unique_ptr<AudioDevice> device;
    AudioClipLibrary clips;
    std::vector<AudioSource*> sources;
    std::vector<float> mix;
    float listenerVolume = 1.0f;
};

}  // namespace engine
