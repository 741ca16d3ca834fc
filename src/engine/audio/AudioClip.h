#pragma once
// A sound: mono float PCM at its own sample rate. Clips are immutable once made (a deferred
// clip's samples once, on first use) and are Assets, so sources hold Refs and stop cleanly if a
// clip is unloaded.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip of a known length whose samples are made on first use: a headless run only
    // advances voices by their length and never needs them. `render` must give exactly
    // `frameCount` finite samples; anything else is logged and the clip plays silence.
    using Renderer = std::function<std::shared_ptr<const std::vector<float>>()>;
    static std::unique_ptr<AudioClip> Deferred(std::string name, uint32_t frameCount, uint32_t sampleRate,
                                               bool loopable, Renderer render);

    std::span<const float> Samples() const;
    // Whether the samples are made (always so but for a deferred clip not yet used).
    bool Rendered() const { return made.load(std::memory_order_acquire); }
    uint32_t SampleRate() const { return sampleRate; }
    uint32_t FrameCount() const { return frameCount; }
    float Length() const { return static_cast<float>(frameCount) / static_cast<float>(sampleRate); }
    // Made to repeat seamlessly (its end joins its start).
    bool Loopable() const { return loopable; }

private:
    AudioClip() = default;
    mutable std::shared_ptr<const std::vector<float>> samples;
    mutable Renderer render;
    mutable std::once_flag rendering;
    mutable std::atomic<bool> made{true};
    uint32_t frameCount = 0;
    uint32_t sampleRate = 0;
    bool loopable = false;
};

}  // namespace engine
