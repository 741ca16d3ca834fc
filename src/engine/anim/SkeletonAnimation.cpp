/*
 * Plays named, timed animations on numbered tracks and reports starts, events, completions and
 * ends through callbacks. SetAnimation and AddAnimation check their input, then start an entry
 * through BeginEntry or queue it; Advance moves each track's clock, lets StepEntry fire what was
 * passed, and hands over to queued entries that are due. Callbacks may change tracks or disable
 * the component in the middle of this. Each track therefore has a serial that changes whenever its
 * entry is replaced or cleared, and running code compares it after a callback before going on.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr int MAX_TRACKS = 16;
constexpr int MAX_LOOPS_PER_STEP = 8;
// Bounds the hand-overs of one track in one step, so zero-length entries or callbacks that keep
// queueing cannot hold up the frame.
constexpr int MAX_STARTS_PER_STEP = 16;
}  // namespace

SkeletonAnimationDesc& SkeletonAnimationDesc::AddEvent(float seconds, std::string eventName) {
    AnimationEventDesc e;
    e.time = seconds;
    e.name = std::move(eventName);
    events.push_back(std::move(e));
    return *this;
}

// The reference points into a vector, so finish adding events before adding the next animation,
// which may move it. A negative or NaN duration becomes 0.
SkeletonAnimationDesc& SkeletonData::AddAnimation(std::string animationName, float duration) {
    SkeletonAnimationDesc& a = animations.emplace_back();
    a.name = std::move(animationName);
    a.duration = duration > 0.0f ? duration : 0.0f;
    return a;
}

// With duplicate names the first one added wins.
int SkeletonData::Find(std::string_view animationName) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animationName) return static_cast<int>(i);
    return -1;
}

// Runs before TrackAt, which does no range check of its own. The animation index is written only
// once the track has passed.
bool SkeletonAnimation::Check(int track, std::string_view animationName, int& animation) const {
    const std::string where = "Skeleton animation on '" + GetGameObject().Name() + "'";
    if (track < 0 || track >= MAX_TRACKS) {
        Log::Error(where + ": track " + std::to_string(track) + " is out of range (0 to 15).");
        return false;
    }
    animation = skeletonData ? skeletonData->Find(animationName) : -1;
    if (animation < 0) {
        Log::Error(where + ": no animation '" + std::string(animationName) + "' in its skeleton data.");
        return false;
    }
    return true;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
    // Growing may move every track, so references taken before a call that can reach this line
    // must not be used after it.
    if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(static_cast<size_t>(track) + 1);
    return tracks[static_cast<size_t>(track)];
}

float SkeletonAnimation::Duration(const Entry& e) const {
    return skeletonData->animations[static_cast<size_t>(e.animation)].duration;
}

// False once a callback has replaced or cleared the track's entry or disabled the component; the
// caller must then leave the track alone.
bool SkeletonAnimation::Alive(int track, uint32_t serial) const {
    return IsActiveAndEnabled() && tracks[static_cast<size_t>(track)].serial == serial;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view animationName, bool loop) {
    int animation = -1;
    if (!Check(track, animationName, animation)) return false;
    Track& t = TrackAt(track);
    // Emptied before BeginEntry, so entries that its callbacks queue are kept.
    t.queue.clear();
    Entry e;
    e.animation = animation;
    e.loop = loop;
    BeginEntry(track, e, 0.0f);
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
    int animation = -1;
    if (!Check(track, animationName, animation)) return false;
    Track& t = TrackAt(track);
    Entry e;
    e.animation = animation;
    e.loop = loop;
    // The new entry is timed against the last queued one, or against the playing one if the queue
    // is empty.
    const Entry* previous = !t.queue.empty() ? &t.queue.back() : (t.playing ? &t.current : nullptr);
    if (!previous) {
        if (delay <= 0.0f) {
            BeginEntry(track, e, 0.0f);
            return true;
        }
        // Nothing plays, so the delay is measured on the idle clock, restarted here.
        t.idleTime = 0.0f;
        e.startAt = delay;
    } else if (delay > 0.0f) {
        e.startAt = delay;
    } else {
        float end = Duration(*previous);
        // A looping entry already playing hands over at its next loop completion.
        if (previous == &t.current && previous->loop && end > 0.0f)
            end = std::fmax(1.0f, std::ceil(previous->time / end)) * end;
        // A negative delay starts the entry early, but not before the previous entry's time 0.
        e.startAt = std::fmax(0.0f, end + delay);
    }
    t.queue.push_back(e);
    return true;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return;
    Track& t = tracks[static_cast<size_t>(track)];
    t.queue.clear();
    // Changed even when nothing plays, and before onEnd, so a step in progress on this track stops
    // after its callback.
    ++t.serial;
    if (!t.playing) return;
    t.playing = false;
    onEnd.Invoke(track, skeletonData->animations[static_cast<size_t>(t.current.animation)].name);
}

void SkeletonAnimation::ClearTracks() {
    // The size is read on each pass because an onEnd callback may add tracks.
    for (size_t i = 0; i < tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

bool SkeletonAnimation::GetCurrent(int track, TrackInfo& out) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return false;
    const Track& t = tracks[static_cast<size_t>(track)];
    if (!t.playing || !skeletonData) return false;
    const auto& a = skeletonData->animations[static_cast<size_t>(t.current.animation)];
    // A view into the skeleton data, valid only as long as that data lives. The track time can
    // exceed the duration, since a finished single play stays current until replaced or cleared.
    out.animation = a.name;
    out.trackTime = t.current.time;
    out.duration = a.duration;
    out.loop = t.current.loop;
    return true;
}

int SkeletonAnimation::QueuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return 0;
    return static_cast<int>(tracks[static_cast<size_t>(track)].queue.size());
}

void SkeletonAnimation::OnAnimatedEnable() {
    if (!startingAnimation.empty() && skeletonData) SetAnimation(0, startingAnimation, startingLoop);
}

// Ends everything without calling onEnd. The new serials stop any step that was running when the
// component was disabled.
void SkeletonAnimation::OnAnimatedDisable() {
    for (Track& t : tracks) {
        t.queue.clear();
        t.playing = false;
        ++t.serial;
    }
}

void SkeletonAnimation::BeginEntry(int track, Entry entry, float leftover) {
    const auto data = skeletonData;  // a callback may swap the data
    const size_t index = static_cast<size_t>(track);
    // Taken before onEnd, so if that callback starts another entry on this track, the serial moves
    // on and this entry is given up.
    const uint32_t serial = ++TrackAt(track).serial;
    if (tracks[index].playing) {
        tracks[index].playing = false;
        onEnd.Invoke(track, data->animations[static_cast<size_t>(tracks[index].current.animation)].name);
        if (!Alive(track, serial)) return;
    }
    // Callbacks may add tracks, so the track is looked up again after each.
    entry.time = 0.0f;
    tracks[index].current = entry;
    tracks[index].playing = true;
    tracks[index].idleTime = 0.0f;
    onStart.Invoke(track, data->animations[static_cast<size_t>(entry.animation)].name);
    if (!Alive(track, serial)) return;
    // Time stays 0 during onStart; the leftover is then played through, with events at time 0
    // included. An entry begun 0.05 s late fires its events from 0 to 0.05 at once.
    tracks[index].current.time = leftover;
    StepEntry(track, 0.0f, leftover, true);
}

// Fires the events and completions of the current entry between two of its times.
void SkeletonAnimation::StepEntry(int track, float from, float to, bool inclusive) {
    const auto data = skeletonData;
    const Track& t = tracks[static_cast<size_t>(track)];
    const uint32_t serial = t.serial;
    const auto& a = data->animations[static_cast<size_t>(t.current.animation)];
    const bool loop = t.current.loop;
    const float d = a.duration;
    // A zero-length entry completes once, on the inclusive step that begins it, and fires no
    // events.
    if (d <= 0.0f) {
        if (inclusive) onComplete.Invoke(track, a.name);
        return;
    }
    // Loop by loop keeps callbacks in order: with a duration of 2, going from 1.5 to 4.5 visits
    // loops 0, 1 and 2 and completes at 2 and 4. Within a loop, events fire in the order they were
    // added. A single play has one pass and completes when its duration is crossed.
    const int first = loop ? static_cast<int>(std::floor(from / d)) : 0;
    const int last = loop ? std::min(static_cast<int>(std::floor(to / d)), first + MAX_LOOPS_PER_STEP) : 0;
    for (int k = first; k <= last; ++k) {
        const float base = static_cast<float>(k) * d;
        for (const auto& e : a.events) {
            if (!TimelineCrossed(base + e.time, from, to, inclusive)) continue;
            const AnimationEvent ev = ToAnimationEvent(e, a.name);
            onEvent.Invoke(track, ev);
            if (!Alive(track, serial)) return;
            SendAnimationEvent(GetGameObject(), ev);
            if (!Alive(track, serial)) return;
        }
        if (TimelineCrossed(base + d, from, to, false)) {
            onComplete.Invoke(track, a.name);
            if (!Alive(track, serial)) return;
        }
    }
}

void SkeletonAnimation::Advance(float gameDelta, float realDelta) {
    if (!skeletonData) return;
    const float dt = (useUnscaledTime ? realDelta : gameDelta) * timeScale;
    // Zero, negative and NaN steps are all dropped, so track time does not run backwards.
    if (!(dt > 0.0f)) return;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int track = static_cast<int>(i);
        Track& t = tracks[i];
        if (t.playing) {
            const float from = t.current.time;
            t.current.time = from + dt;
            const uint32_t serial = t.serial;
            // The old entry takes the whole step before any hand-over, so its completion is
            // reported before its onEnd.
            StepEntry(track, from, t.current.time, false);
            if (!IsActiveAndEnabled()) return;
            // A callback changed this track; what it started waits for the next step instead of
            // also receiving this one's time.
            if (tracks[i].serial != serial) continue;
        } else if (!t.queue.empty()) {
            t.idleTime += dt;
        }
        // Hand over to queued entries whose time has come; short ones may chain in one frame.
        for (int n = 0; n < MAX_STARTS_PER_STEP && !tracks[i].queue.empty(); ++n) {
            Track& tr = tracks[i];
            const float clock = tr.playing ? tr.current.time : tr.idleTime;
            // Copied, because the pop destroys the queued entry.
            const Entry next = tr.queue.front();
            if (clock < next.startAt) break;
            tr.queue.pop_front();
            // With a clock of 1.05 and a start at 1, the next entry begins 0.05 in.
            BeginEntry(track, next, clock - next.startAt);
            if (!IsActiveAndEnabled()) return;
        }
    }
}

}  // namespace engine
