#pragma once
// Sound through SDL2: the mix of each frame is queued on the default output device.
// Open() fails where there is no sound device (CI, headless); the caller keeps the silent one.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // nullptr (and a message logged) when no output device opens.
    static std::unique_ptr<SdlAudioDevice> Open(uint32_t sampleRate = 44100);
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl"; }
    uint32_t SampleRate() const override { return rate; }
    uint32_t FramesWanted(float realDelta) override;
    bool WantsSamples() const override { return true; }
    void Submit(std::span<const float> frames) override;
    // Frames handed over and not yet played.
    uint32_t QueuedFrames() const;

private:
    SdlAudioDevice(uint32_t deviceId, uint32_t sampleRate) : device(deviceId), rate(sampleRate) {}
    uint32_t device;
    uint32_t rate;
    double carry = 0.0;
};

}  // namespace engine
