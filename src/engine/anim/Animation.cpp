/*
 * Plays one clip at a time by moving a clock forward and firing the events whose times the step
 * crossed. Clips are held by value and addressed by index, so edits keep the current and last
 * indices in line with the list. Event handlers may call back into the component; each Play, Stop
 * or clip edit bumps the serial, and the running step gives up when it sees a new value.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr int MAX_LOOPS_PER_STEP = 8;
}

void Animation::AddClip(AnimationClip c, std::string name) {
    if (!name.empty()) c.name = std::move(name);
    // Written as a negated comparison so that NaN is caught too; FireEvents divides by the length.
    if (!(c.length > 0.0f)) {
        Log::Warning("Animation on '" + GetGameObject().Name() + "': clip '" + c.name +
                     "' has no length; it counts as 1 second.");
        c.length = 1.0f;
    }
    // An edit from an event handler ends the events of the step under way.
    ++serial;
    const int existing = Find(c.name);
    // Replacing in place keeps every index, so a clip that is playing carries on with the new data
    // at its present time.
    if (existing >= 0) {
        clips[static_cast<size_t>(existing)] = std::move(c);
        return;
    }
    clips.push_back(std::move(c));
}

void Animation::RemoveClip(std::string_view name) {
    const int i = Find(name);
    if (i < 0) return;
    // Indices above the removed one slide down: with clip 2 playing, removing clip 0 makes it clip
    // 1. The -1 just set is below any i, so it is not decremented.
    if (current == i) current = -1;
    if (current > i) --current;
    if (last == i) last = -1;
    if (last > i) --last;
    ++serial;
    clips.erase(clips.begin() + i);
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the clip list and holds only until the next AddClip or RemoveClip.
const AnimationClip* Animation::GetClip(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

float Animation::GetClipLength(std::string_view name) const {
    const AnimationClip* c = GetClip(name);
    return c ? c->length : 0.0f;
}

bool Animation::Play() { return clip.empty() ? false : Play(clip); }

bool Animation::Play(std::string_view name) {
    const int i = Find(name);
    if (i < 0) {
        Log::Warning("Animation on '" + GetGameObject().Name() + "': no clip '" + std::string(name) + "' to play.");
        return false;
    }
    // Playing the clip already running restarts it from 0.
    current = last = i;
    time = 0.0f;
    fresh = true;
    ++serial;
    return true;
}

void Animation::Stop() {
    current = -1;
    time = 0.0f;
    ++serial;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current >= 0 && clips[static_cast<size_t>(current)].name == name;
}

std::string_view Animation::CurrentClip() const {
    return last >= 0 ? std::string_view(clips[static_cast<size_t>(last)].name) : std::string_view();
}

void Animation::OnAnimatedEnable() {
    // Looking the clip up first keeps an absent default clip from logging Play's warning on each
    // enable.
    if (playAutomatically && !clip.empty() && Find(clip) >= 0) Play(clip);
}

void Animation::OnAnimatedDisable() { Stop(); }

void Animation::Advance(float gameDelta, float realDelta) {
    if (current < 0) return;
    const float dt = (useUnscaledTime ? realDelta : gameDelta) * speed;
    if (!(dt > 0.0f)) return;
    const float from = time;
    const float to = from + dt;
    const bool inclusive = fresh;
    fresh = false;
    time = to;
    const uint32_t at = serial;
    FireEvents(static_cast<size_t>(current), from, to, inclusive);
    // A handler that played or stopped something has set its own state, which the end-of-clip code
    // below must not overwrite.
    if (serial != at || !IsActiveAndEnabled()) return;
    // Not held across the handlers, which may edit the clip list.
    const AnimationClip& c = clips[static_cast<size_t>(current)];
    if (c.wrapMode == WrapMode::Once && time >= c.length) {
        current = -1;
        time = c.length;
    }
}

// Handlers may edit the clip list, which moves the clips: the serial tells an edit happened,
// and the walk stops there before touching the clip again.
void Animation::FireEvents(size_t index, float from, float to, bool inclusive) {
    const AnimationClip& c = clips[index];
    if (c.events.empty()) return;
    const bool repeats = c.wrapMode == WrapMode::Loop || c.wrapMode == WrapMode::PingPong;
    // Time runs on across loops instead of wrapping. With length 2, a step from 3.5 to 4.5 walks
    // loops 1 and 2, so an event at 0.2 is tried at 2.2 and 4.2 and fires at 4.2. Loops beyond the
    // cap lose their events, as the next step starts at `to`.
    const int first = repeats ? static_cast<int>(std::floor(from / c.length)) : 0;
    const int lastLoop =
        repeats ? std::min(static_cast<int>(std::floor(to / c.length)), first + MAX_LOOPS_PER_STEP) : 0;
    const uint32_t at = serial;
    for (int k = first; k <= lastLoop; ++k) {
        for (const auto& e : c.events) {
            const float t = static_cast<float>(k) * c.length + e.time;
            if (!TimelineCrossed(t, from, to, inclusive)) continue;
            // Copied, as the event views its strings and every listener must still read them.
            const AnimationEventDesc desc = e;
            const std::string clipName = c.name;
            const AnimationEvent ev = ToAnimationEvent(desc, clipName);
            onEvent.Invoke(ev);
            if (serial != at || !IsActiveAndEnabled()) return;
            SendAnimationEvent(GetGameObject(), ev);
            if (serial != at || !IsActiveAndEnabled()) return;
        }
    }
}

}  // namespace engine
