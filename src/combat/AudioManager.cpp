/*
 * Turns sound requests into actions on audio sources. The public calls build a job, and AddJob
 * first clears whatever is running on the same source, then either acts at once or starts a
 * routine for the delay and fade. Act is the shared step that touches the source and writes the
 * history. Two tables indexed by sound type hold the state: one with the tracks, filled by
 * LoadTracks on waking, and one with the jobs still running.
 */
#include "combat/AudioManager.h"

#include <string>

#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace {

AudioManager::TrackBuilder defaultTracks = nullptr;

}  // namespace

void AudioManager::SetDefaultTracks(TrackBuilder builder) { defaultTracks = builder; }

size_t AudioManager::Index(AudioType type) {
    const auto i = static_cast<int32_t>(type);
    // A value outside the enum's range falls back to slot 0, which keeps the table accesses in
    // bounds.
    return i >= 0 && i < AUDIO_TYPE_COUNT ? static_cast<size_t>(i) : 0;
}

void AudioManager::Awake() {
    Korvane::Singleton<AudioManager>::Awake();
    // The builder has to fill the tracks before LoadTracks copies them into the table, and it must
    // be registered before the manager wakes.
    if (tracks.empty() && defaultTracks) defaultTracks(*this);
    LoadTracks();
}

void AudioManager::LoadTracks() {
    for (auto& entry : audioTable) entry.reset();
    for (const AudioTrack& track : tracks) {
        std::optional<AudioTrack>& slot = audioTable[Index(track.type)];
        if (!slot) slot = track;
    }
}

const AudioTrack* AudioManager::TrackOf(AudioType type) const {
    const std::optional<AudioTrack>& slot = audioTable[Index(type)];
    return slot ? &*slot : nullptr;
}

bool AudioManager::IsPlaying(AudioType type) const {
    const AudioTrack* track = TrackOf(type);
    const engine::AudioSource* source = track ? track->source.Get() : nullptr;
    // On a shared source only the type whose clip sounds is playing: the death jingle must not
    // keep the revival (same source, never replayed while playing) from starting.
    return source && source->IsPlaying() && source->Clip() == track->clip.Get();
}

AudioJob AudioManager::MakeJob(AudioAction action, AudioType type, float delay, bool fade) const {
    AudioJob job;
    job.Action = action;
    job.Type = type;
    job.Fade = fade;
    job.Delay = delay > 0.0f ? &Tamsk::Utilities::GetWfs(delay) : nullptr;
    return job;
}

void AudioManager::PlayAudio(AudioType type, float delay, bool fade, bool canReplayWhilePlaying) {
    if (canReplayWhilePlaying || !IsPlaying(type)) AddJob(MakeJob(AudioAction::Start, type, delay, fade));
}

void AudioManager::PauseAudio(AudioType type, float delay, bool fade) {
    AddJob(MakeJob(AudioAction::Pause, type, delay, fade));
}

void AudioManager::StopAudio(AudioType type, float delay, bool fade) {
    if (IsPlaying(type)) AddJob(MakeJob(AudioAction::Stop, type, delay, fade));
}

void AudioManager::RestartAudio(AudioType type, float delay, bool fade) {
    AddJob(MakeJob(AudioAction::Restart, type, delay, fade));
}

void AudioManager::Dispose() {
    // Ends waits and fades only; a source that is already sounding plays on.
    for (size_t i = 0; i < jobTable.size(); ++i) DropJob(i);
}

void AudioManager::DropJob(size_t index) {
    RunningJob& r = jobTable[index];
    if (!r.running) return;
    if (r.routine.IsValid()) engine::StopRoutine(r.routine);
    // Clearing the entry also resets its generation, so it no longer matches the routine that
    // owned it.
    r = RunningJob{};
}

void AudioManager::RemoveConflictingJobs(AudioType type) {
    DropJob(Index(type));
    const AudioTrack* mine = TrackOf(type);
    const engine::AudioSource* source = mine ? mine->source.Get() : nullptr;
    if (!source) return;
    for (size_t i = 0; i < jobTable.size(); ++i) {
        if (!jobTable[i].running) continue;
        const AudioTrack* other = TrackOf(static_cast<AudioType>(i));
        if (!other || other->source.Get() != source) continue;
        if (static_cast<AudioType>(i) != AudioType::None) DropJob(i);
        // The scan can end at the first job found on this source, since AddJob calls this method
        // before it enters another.
        return;
    }
}

void AudioManager::AddJob(const AudioJob& job) {
    RemoveConflictingJobs(job.Type);
    // A job that neither waits nor fades ends where it starts: no routine is needed for it,
    // which keeps the frequent shot and coin sounds free of allocation.
    if (!job.Delay && !job.Fade) {
        Act(job);
        return;
    }
    RunningJob& slot = jobTable[Index(job.Type)];
    slot.running = true;
    // Marks this run of the type, so that a routine that finishes can tell its own entry from one
    // made by a later request.
    slot.generation = nextGeneration++;
    slot.job = job;
    const uint32_t generation = slot.generation;
    const engine::RoutineHandle handle = engine::StartRoutine(*this, RunAudioJob(job, generation));
    // Entered before it starts, so a routine that ends at once leaves no stale entry.
    if (slot.running && slot.generation == generation) slot.routine = handle;
}

bool AudioManager::Act(const AudioJob& job) {
    const AudioTrack* track = TrackOf(job.Type);
    engine::AudioSource* source = track ? track->source.Get() : nullptr;
    if (!source) {
        bool& warned = warnedMissing[Index(job.Type)];
        if (!warned) engine::Log::Warning(std::string("[AudioManager] no track for ") + AudioTypeName(job.Type));
        warned = true;
        return false;
    }
    // Types may share a source, so the clip is set before each action; IsPlaying compares this
    // clip to tell which type is sounding.
    source->SetClip(track->clip.Get());
    switch (job.Action) {
        case AudioAction::Start: source->Play(); break;
        case AudioAction::Pause: source->Pause(); break;
        case AudioAction::Stop:
            // A fading stop must stay audible during the ramp; RunAudioJob stops the source when
            // the fade is done.
            if (!job.Fade) source->Stop();
            break;
        case AudioAction::Restart:
            source->Stop();
            source->Play();
            break;
    }
    // The history is a ring: act number 33 finds playedCount at 32 and overwrites slot 0.
    Played& p = played[playedCount % PLAYED_HISTORY];
    p.type = job.Type;
    p.action = job.Action;
    p.fade = job.Fade;
    p.gameTime = engine::Time::GameTime();
    p.realTime = engine::Time::RealtimeSinceStartup();
    ++playedCount;
    return true;
}

const AudioManager::Played& AudioManager::PlayedAt(size_t i) const {
    // After 40 acts the oldest one kept is number 8 counting from 0, so index 0 reads slot 8 and
    // index 31 reads slot 7. The index must be below PlayedCount.
    const uint64_t first = playedCount - PlayedCount();
    return played[(first + i) % PLAYED_HISTORY];
}

// The job is taken by value because the routine outlives the caller's temporary when it waits or
// fades.
engine::Routine AudioManager::RunAudioJob(AudioJob job, uint32_t generation) {
    if (job.Delay) co_await *job.Delay;
    const bool acted = Act(job);
    if (acted && job.Fade) {
        const float initial = job.Action == AudioAction::Stop ? 1.0f : 0.0f;
        const float target = job.Action == AudioAction::Stop ? 0.0f : 1.0f;
        const AudioTrack* track = TrackOf(job.Type);
        float elapsed = 0.0f;
        // Elapsed time serves directly as the blend fraction, which fits a fade of exactly one
        // second: a stop is at volume 0.75 after 0.25 seconds. Changing FADE_SECONDS means scaling
        // the fraction too. The source is fetched again each frame because it may be gone after a
        // wait.
        while (elapsed <= FADE_SECONDS) {
            if (engine::AudioSource* s = track->source.Get()) s->SetVolume(initial + (target - initial) * elapsed);
            elapsed += engine::Time::DeltaTime();
            co_await engine::NextFrame{};
        }
        if (engine::AudioSource* s = track->source.Get()) {
            // Frame steps rarely land exactly on one second, so the end volume is set outright.
            s->SetVolume(target);
            if (job.Action == AudioAction::Stop) s->Stop();
        }
    }
    RunningJob& slot = jobTable[Index(job.Type)];
    if (slot.running && slot.generation == generation) slot = RunningJob{};
}
