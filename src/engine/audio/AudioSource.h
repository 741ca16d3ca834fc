#pragma once
// A sound source: one clip played with volume, pitch and loop, plus one-shots layered
// on top. Playback runs on real time, stepped by the audio system in the Audio phase
// (so a paused game still sounds). Pitch scales the rate: pitch 2 ends a clip in half
// its length. A disabled source is stopped; playOnAwake plays again when it is enabled.
#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// One playing stream of a clip; position in clip frames.
struct AudioVoice {
    Ref<AudioClip> clip;
    double position = 0.0;
    float gain = 1.0f;
    bool active = false;
};

class AudioSource final : public Component {
public:
    static constexpr float MIN_PITCH = 0.0f;
    static constexpr float MAX_PITCH = 3.0f;
    // Further one-shots replace the oldest.
    static constexpr size_t MAX_ONE_SHOTS = 8;

    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    AudioClip* Clip() const { return clip.Get(); }
    // A different clip stops the source; the same clip changes nothing.
    void SetClip(AudioClip* value);
    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to [0, 1]
    float Pitch() const { return pitch; }
    void SetPitch(float value);  // clamped to [MIN_PITCH, MAX_PITCH]

    // From the start of the clip, also when already playing.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    // Plays `clip` once over whatever plays, scaled by volumeScale; Stop and Pause reach it too.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);
    uint32_t TimeSamples() const { return static_cast<uint32_t>(main.position); }

    // Adds this source's voices into `out` (nullptr: only advance) for `frames` output
    // frames at `outputRate`, scaled by the listener volume. Called by the mixer.
    void Render(float* out, uint32_t frames, uint32_t outputRate, float listenerVolume);
    size_t ActiveOneShots() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    bool registered = false;
    AudioVoice main;
    std::array<AudioVoice, MAX_ONE_SHOTS> oneShots;
    uint32_t oneShotCursor = 0;
};

}  // namespace engine
