#pragma once
// A sound: mono float PCM at its own sample rate. Clips are immutable once made and
// are Assets, so sources hold Refs and stop cleanly if a clip is unloaded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    // nullptr (with a logged error) for a sample rate of 0 or samples that are not finite.
    static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples, uint32_t sampleRate,
                                             bool loopable = false);
    // Shares samples already checked and never changed (a process-wide rendering).
    static std::unique_ptr<AudioClip> Share(std::string name, std::shared_ptr<const std::vector<float>> samples,
                                            uint32_t sampleRate, bool loopable = false);

    std::span<const float> Samples() const { return *samples; }
    uint32_t SampleRate() const { return sampleRate; }
    uint32_t FrameCount() const { return static_cast<uint32_t>(samples->size()); }
    float Length() const { return static_cast<float>(samples->size()) / static_cast<float>(sampleRate); }
    // Made to repeat seamlessly (its end joins its start).
    bool Loopable() const { return loopable; }

private:
    AudioClip() = default;
    std::shared_ptr<const std::vector<float>> samples;
    uint32_t sampleRate = 0;
    bool loopable = false;
};

}  // namespace engine
