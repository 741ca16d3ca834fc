/*
 * Once a frame, in the Audio step, asks the device for a frame count and drives the registered
 * sources by it, either mixing into a reused buffer that is then submitted or only advancing them.
 * Sources are held as raw pointers and used unchecked, so each must unregister before it is
 * destroyed. The AudioListener functions forward to the current engine's audio system.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem() : device(std::make_unique<SilentAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> value) {
    // The device is never left null, as OnFrameStep and Device() use it without a check.
    device = value ? std::move(value) : std::make_unique<SilentAudioDevice>();
}

void AudioSystem::SetListenerVolume(float value) {
    listenerVolume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources, &source); }

void AudioSystem::OnFrameStep(FrameStep step) {
    if (step != FrameStep::Audio) return;
    // A real device bounds this by what its queue can take after a stall.
    const uint32_t frames = device->FramesWanted(Engine::Current().GetClock().UnscaledDeltaTime());
    if (frames == 0) return;
    const uint32_t rate = device->SampleRate();
    if (!device->WantsSamples()) {
        // Empties LastMix() but keeps the capacity for a later device that wants samples.
        mix.clear();
        AudioMixer::Advance(sources, frames, rate);
        return;
    }
    if (mix.capacity() < frames) mix.reserve(frames);
    mix.resize(frames);
    AudioMixer::Mix(sources, listenerVolume, mix.data(), frames, rate);
    device->Submit(mix);
}

float AudioListener::Volume() { return Engine::Current().GetSubsystem<AudioSystem>().ListenerVolume(); }

void AudioListener::SetVolume(float value) { Engine::Current().GetSubsystem<AudioSystem>().SetListenerVolume(value); }

}  // namespace engine
