/*
 * Plays one main voice and a fixed set of one-shot voices, each with its own clip reference and a
 * fractional position in clip frames. The play calls only set up voice state; Render later moves
 * the active voices on, adding their samples to the mix or, without a buffer, just counting
 * frames. OnEnable registers the source with the audio system, which is what gets it rendered, and
 * OnDisable stops it and takes it off that list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Adds one voice into out (or only advances it); false once a non-looping voice ends.
bool RenderVoice(AudioVoice& v, float* out, uint32_t frames, double rateRatio, float gain, bool loop) {
    const AudioClip* c = v.clip.Get();
    if (!c) return false;
    const uint32_t count = c->FrameCount();
    if (count == 0) return false;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by 0.5.
    const double step = rateRatio * c->SampleRate();
    const double end = static_cast<double>(count);
    if (step <= 0.0) return true;  // pitch 0 holds the voice where it is

    // Inaudible voices come this way too, so a muted source keeps its place in time and a deferred
    // clip is not rendered for it.
    if (!out || gain <= 0.0f) {
        v.position += step * frames;
        if (v.position < end) return true;
        if (!loop) return false;
        // Keeps the overshoot so the loop stays in time: position 105 in a 100-frame clip becomes
        // 5.
        v.position = std::fmod(v.position, end);
        return true;
    }

    const float* data = c->Samples().data();
    double pos = v.position;
    for (uint32_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!loop) {
                v.position = pos;
                return false;
            }
            // A remainder rather than one subtraction, because a step can be longer than a very
            // short clip.
            pos = std::fmod(pos, end);
        }
        const auto index = static_cast<uint32_t>(pos);
        const float frac = static_cast<float>(pos - index);
        const float s0 = data[index];
        // The last frame blends towards the first one in a loop and towards silence otherwise.
        const float s1 = index + 1 < count ? data[index + 1] : (loop ? data[0] : 0.0f);
        out[i] += gain * (s0 + (s1 - s0) * frac);
        pos += step;
    }
    v.position = pos;
    if (pos < end) return true;
    if (!loop) return false;
    v.position = std::fmod(pos, end);
    return true;
}

}  // namespace

void AudioSource::SetClip(AudioClip* value) {
    if (clip == value) return;
    Stop();
    clip = value;
}

// std::clamp lets NaN through, so values that are not finite are replaced before it.
void AudioSource::SetVolume(float value) { volume = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) {
    pitch = std::clamp(std::isfinite(value) ? value : 1.0f, MIN_PITCH, MAX_PITCH);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + GetGameObject().Name() +
                     "' cannot play while inactive or disabled; activate it first.");
        return;
    }
    // Cleared before the clip check, so paused one-shots go on even when there is no main clip to
    // start.
    paused = false;
    if (!clip) return;
    main = AudioVoice{clip, 0.0, 1.0f, true};
}

void AudioSource::Pause() { paused = true; }

void AudioSource::UnPause() { paused = false; }

void AudioSource::Stop() {
    paused = false;
    main.active = false;
    main.position = 0.0;
    for (auto& v : oneShots) v.active = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot on '" + GetGameObject().Name() + "' was given no clip; nothing plays.");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + GetGameObject().Name() +
                     "' cannot play a one-shot while inactive or disabled; activate it first.");
        return;
    }
    // The pause flag covers the whole source, so a one-shot also resumes a paused main voice.
    paused = false;
    AudioVoice* slot = nullptr;
    for (auto& v : oneShots) {
        if (!v.active) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // With all 8 slots busy, the cursor picks the one to overwrite: the first time slot 0,
        // then slot 1, and so on round.
        slot = &oneShots[oneShotCursor];
        oneShotCursor = (oneShotCursor + 1) % MAX_ONE_SHOTS;
    }
    *slot = AudioVoice{oneShot, 0.0, std::max(0.0f, volumeScale), true};
}

bool AudioSource::IsPlaying() const {
    if (paused) return false;
    if (main.active) return true;
    return ActiveOneShots() > 0;
}

size_t AudioSource::ActiveOneShots() const {
    size_t n = 0;
    for (const auto& v : oneShots) n += v.active ? 1 : 0;
    return n;
}

float AudioSource::Time() const {
    const AudioClip* c = main.clip.Get();
    if (!main.active || !c) return 0.0f;
    return static_cast<float>(main.position / c->SampleRate());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    if (!c || !std::isfinite(seconds)) return;
    const double frames = static_cast<double>(c->FrameCount());
    // Capped at the last frame, so position 99 is the furthest in a 100-frame clip. Play resets
    // the position to 0, so a seek has to come after it.
    main.position = std::clamp(static_cast<double>(seconds) * c->SampleRate(), 0.0, std::max(0.0, frames - 1.0));
}

void AudioSource::Render(float* out, uint32_t frames, uint32_t outputRate, float listenerVolume) {
    if (paused || frames == 0 || outputRate == 0) return;
    // Leaves out the clip rate, which RenderVoice multiplies in, so voices with different sample
    // rates can share this ratio.
    const double ratio = static_cast<double>(pitch) / outputRate;
    const float gain = mute ? 0.0f : volume * listenerVolume;
    if (main.active && !RenderVoice(main, out, frames, ratio, gain, loop)) {
        main.active = false;
        main.position = 0.0;
    }
    for (auto& v : oneShots)
        if (v.active && !RenderVoice(v, out, frames, ratio, gain * v.gain, false)) v.active = false;
}

void AudioSource::OnEnable() {
    if (!registered) {
        Engine::Current().GetSubsystem<AudioSystem>().Register(*this);
        registered = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (registered) {
        if (auto* system = Engine::Current().FindSubsystem<AudioSystem>()) system->Unregister(*this);
        registered = false;
    }
}

}  // namespace engine
