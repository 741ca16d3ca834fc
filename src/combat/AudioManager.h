#pragma once
// Plays every game sound by its AudioType. Each request becomes a job (start, pause, stop,
// restart) that may wait, act on the type's track and fade its volume over one second; a new
// job replaces a running one of the same type or of any type sharing its source, so two jobs
// never drive one source. Delays and fades run on game time. Keeps the last PLAYED_HISTORY
// acts for the console. No bus events (AudioController plays the event sounds).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "combat/AudioType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "foundation/korvane/Singleton.h"

struct AudioTrack {
    AudioType type = AudioType::None;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioClip> clip;
};

struct AudioJob {
    AudioAction Action = AudioAction::Start;
    AudioType Type = AudioType::None;
    bool Fade = false;
    const engine::WaitForSeconds* Delay = nullptr;  // shared per duration; none when not positive
};

class AudioManager : public Korvane::Singleton<AudioManager> {
public:
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr size_t PLAYED_HISTORY = 32;

    // One act of a job on its source, for the console.
    struct Played {
        AudioType type = AudioType::None;
        AudioAction action = AudioAction::Start;
        bool fade = false;
        float gameTime = 0.0f;
        float realTime = 0.0f;
    };

    std::vector<AudioTrack> tracks;  // set before the manager wakes; the first track of a type wins

    void Awake() override;
    // Enters `tracks` in the table (done when it wakes; again after tracks change).
    void LoadTracks();

    // The type's source plays the type's clip.
    bool IsPlaying(AudioType type) const;
    void PlayAudio(AudioType type, float delay = 0.0f, bool fade = false, bool canReplayWhilePlaying = true);
    void PauseAudio(AudioType type, float delay = 0.0f, bool fade = false);
    void StopAudio(AudioType type, float delay = 0.0f, bool fade = false);
    void RestartAudio(AudioType type, float delay = 0.0f, bool fade = false);
    void Dispose();

    const AudioTrack* TrackOf(AudioType type) const;
    bool HasJob(AudioType type) const { return jobTable[Index(type)].running; }
    // Oldest first; at most PLAYED_HISTORY.
    size_t PlayedCount() const { return playedCount < PLAYED_HISTORY ? playedCount : PLAYED_HISTORY; }
    const Played& PlayedAt(size_t i) const;
    uint64_t PlayedTotal() const { return playedCount; }

    // Builds the tracks of a manager that wakes without any (the one Instance() makes).
    using TrackBuilder = void (*)(AudioManager& manager);
    static void SetDefaultTracks(TrackBuilder builder);

private:
    struct RunningJob {
        bool running = false;
        uint32_t generation = 0;
        AudioJob job;
        engine::RoutineHandle routine;
    };

    static size_t Index(AudioType type);
    AudioJob MakeJob(AudioAction action, AudioType type, float delay, bool fade) const;
    void AddJob(const AudioJob& job);
    void RemoveConflictingJobs(AudioType type);
    void DropJob(size_t index);
    // Step 2 and 3 of a job: false when the type has no track.
    bool Act(const AudioJob& job);
    engine::Routine RunAudioJob(AudioJob job, uint32_t generation);

    std::array<std::optional<AudioTrack>, AUDIO_TYPE_COUNT> audioTable;
    std::array<RunningJob, AUDIO_TYPE_COUNT> jobTable;
    std::array<Played, PLAYED_HISTORY> played;
    uint64_t playedCount = 0;
    uint32_t nextGeneration = 1;
    std::array<bool, AUDIO_TYPE_COUNT> warnedMissing{};
};
