/*
 * Builds audio clips from float samples, one per frame, either ready at once or made on first use.
 * Create checks the samples and passes them to Share, which wraps an existing buffer without
 * copying it. Deferred keeps a function instead, and the first call to Samples runs it once, even
 * when several threads ask together.
 */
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
    // One infinite or NaN sample refuses the whole clip; an empty list passes and gives a clip of
    // 0 frames.
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            Log::Error("Audio clip '" + name + "' has a sample that is not a number at frame " + std::to_string(i) +
                       "; the clip is refused.");
            return nullptr;
        }
    }
    return Share(std::move(name), std::make_shared<const std::vector<float>>(std::move(samples)), sampleRate, loopable);
}

// Values are not scanned here, so a caller that shares a buffer answers for its samples being
// finite.
std::unique_ptr<AudioClip> AudioClip::Share(std::string name, std::shared_ptr<const std::vector<float>> samples,
                                            uint32_t sampleRate, bool loopable) {
    if (!samples || sampleRate == 0) {
        Log::Error("Audio clip '" + name + "' has no samples or no sample rate; it is refused.");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    // Counted before the pointer is moved from on the next line.
    clip->frameCount = static_cast<uint32_t>(samples->size());
    clip->samples = std::move(samples);
    clip->sampleRate = sampleRate;
    clip->loopable = loopable;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Deferred(std::string name, uint32_t frameCount, uint32_t sampleRate,
                                               bool loopable, Renderer render) {
    if (!render || sampleRate == 0) {
        Log::Error("Audio clip '" + name + "' has nothing to make its samples with or no sample rate; it is refused.");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    // A promise that Samples checks against what the function returns.
    clip->frameCount = frameCount;
    clip->sampleRate = sampleRate;
    clip->loopable = loopable;
    clip->render = std::move(render);
    clip->made.store(false, std::memory_order_release);
    return clip;
}

std::span<const float> AudioClip::Samples() const {
    // The acquire pairs with the release store below, so a thread that sees true also sees the
    // finished samples.
    if (!made.load(std::memory_order_acquire)) {
        // Other callers wait here until the first is done. If render throws, the next caller tries
        // again.
        std::call_once(rendering, [this] {
            std::shared_ptr<const std::vector<float>> out = render();
            bool sound = out && out->size() == frameCount;
            for (size_t i = 0; sound && i < out->size(); ++i) sound = std::isfinite((*out)[i]);
            if (!sound) {
                Log::Error("Audio clip '" + Name() + "' could not be made as " + std::to_string(frameCount) +
                           " finite samples; it plays silence.");
                // Silence of the promised length keeps the frame count true.
                out = std::make_shared<const std::vector<float>>(frameCount, 0.0f);
            }
            samples = std::move(out);
            // Frees whatever the function had captured.
            render = nullptr;
            // Stored last, as it lets other threads skip the lock and read samples.
            made.store(true, std::memory_order_release);
        });
    }
    return *samples;
}

}  // namespace engine
