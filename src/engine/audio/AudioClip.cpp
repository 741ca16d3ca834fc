#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, uint32_t sampleRate,
                                             bool loopable) {
    if (sampleRate == 0) {
        Log::Error("Audio clip '" + name + "' has a sample rate of 0; give it the rate its samples were made at.");
        return nullptr;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            Log::Error("Audio clip '" + name + "' has a sample that is not a number at frame " + std::to_string(i) +
                       "; the clip is refused.");
            return nullptr;
        }
    }
    return Share(std::move(name), std::make_shared<const std::vector<float>>(std::move(samples)), sampleRate, loopable);
}

std::unique_ptr<AudioClip> AudioClip::Share(std::string name, std::shared_ptr<const std::vector<float>> samples,
                                            uint32_t sampleRate, bool loopable) {
    if (!samples || sampleRate == 0) {
        Log::Error("Audio clip '" + name + "' has no samples or no sample rate; it is refused.");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    clip->samples = std::move(samples);
    clip->sampleRate = sampleRate;
    clip->loopable = loopable;
    return clip;
}

}  // namespace engine
