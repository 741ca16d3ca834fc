#pragma once
// Where mixed sound goes. The audio system asks the device each frame how many frames
// the real time that passed calls for, mixes that many on the main thread and hands
// them over; a device that plays on its own thread queues what it is given.
#include <cstdint>
#include <span>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    virtual uint32_t SampleRate() const = 0;
    // Output frames for a frame that lasted `realDelta` seconds.
    virtual uint32_t FramesWanted(float realDelta) = 0;
    // False when nothing listens: sources advance but are not rendered.
    virtual bool WantsSamples() const = 0;
    // Mono frames in [-1, 1].
    virtual void Submit(std::span<const float> /*frames*/) {}
};

// No sound, same timing: playback advances on real time exactly as a device would play it.
class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(uint32_t sampleRate = 44100) : rate(sampleRate ? sampleRate : 44100) {}
    const char* Name() const override { return "silent"; }
    uint32_t SampleRate() const override { return rate; }
    uint32_t FramesWanted(float realDelta) override;
    bool WantsSamples() const override { return false; }
    uint64_t FramesPlayed() const { return played; }

private:
    uint32_t rate;
    double carry = 0.0;  // fraction of a frame left from earlier frames
    uint64_t played = 0;
};

}  // namespace engine
