#pragma once
// Stand-in for a skeletal-animation runtime (the chest presentation): named animations with
// durations and events, played on numbered tracks. SetAnimation replaces a track's entry and
// queue; AddAnimation queues after the last entry of the track. A queued entry's delay counts
// from the start of the entry before it when positive; otherwise it is that entry's duration
// (for a looping one, its next loop completion) plus the delay. Time left over when an entry
// ends carries into the next. Headless it is plain timing; a renderer poses the skeleton from
// the entry's animation name and track time.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Event.h"

namespace engine {

struct SkeletonAnimationDesc {
    std::string name;
    float duration = 1.0f;
    std::vector<AnimationEventDesc> events;  // time in seconds

    SkeletonAnimationDesc& AddEvent(float seconds, std::string eventName);
};

struct SkeletonData {
    std::string name;
    std::vector<SkeletonAnimationDesc> animations;

    SkeletonAnimationDesc& AddAnimation(std::string animationName, float duration);
    int Find(std::string_view animationName) const;  // -1 when absent
};

class SkeletonAnimation final : public AnimatedComponent {
public:
    std::shared_ptr<const SkeletonData> skeletonData;
    std::string startingAnimation;  // played on track 0 when enabled
    bool startingLoop = false;
    std::string skin;
    float timeScale = 1.0f;
    bool useUnscaledTime = false;

    // Track index and animation name.
    Event<int, std::string_view> onStart;
    Event<int, std::string_view> onComplete;  // at each loop end, or the end of a single play
    Event<int, std::string_view> onEnd;       // replaced or cleared
    Event<int, const AnimationEvent&> onEvent;

    bool SetAnimation(int track, std::string_view animationName, bool loop);
    bool AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    struct TrackInfo {
        std::string_view animation;
        float trackTime = 0.0f;
        float duration = 0.0f;
        bool loop = false;
    };
    bool GetCurrent(int track, TrackInfo& out) const;  // false when the track plays nothing
    int QueuedCount(int track) const;

    void Advance(float gameDelta, float realDelta) override;

protected:
    void OnAnimatedEnable() override;
    void OnAnimatedDisable() override;

private:
    struct Entry {
        int animation = -1;
        bool loop = false;
        float startAt = 0.0f;  // on the previous entry's time
        float time = 0.0f;
    };
    struct Track {
        bool playing = false;
        Entry current;
        float idleTime = 0.0f;  // while nothing plays and an entry waits
        std::deque<Entry> queue;
        uint32_t serial = 0;
    };

    bool Check(int track, std::string_view animationName, int& animation) const;
    Track& TrackAt(int track);
    float Duration(const Entry& e) const;
    void BeginEntry(int track, Entry entry, float leftover);
    void StepEntry(int track, float from, float to, bool inclusive);
    bool Alive(int track, uint32_t serial) const;

    std::vector<Track> tracks;
};

}  // namespace engine
