#pragma once
// Simple clip playback: named clips, one playing at a time. A Once clip stops at its end,
// ClampForever holds its last frame and keeps playing, Loop and PingPong repeat. Events fire
// as the clip's time passes them and reach the object's IAnimationEventReceiver components.
// Game time unless useUnscaledTime. playAutomatically plays the default clip on enable.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Event.h"

namespace engine {

class Animation final : public AnimatedComponent {
public:
    std::string clip;  // default clip name
    bool playAutomatically = true;
    bool useUnscaledTime = false;
    float speed = 1.0f;
    Event<const AnimationEvent&> onEvent;

    void AddClip(AnimationClip clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(clips.size()); }
    const AnimationClip* GetClip(std::string_view name) const;
    float GetClipLength(std::string_view name) const;  // 0 without such a clip

    bool Play();  // the default clip
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return current >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Name and time of the clip playing (or last played), for a renderer.
    std::string_view CurrentClip() const;
    float Time() const { return time; }

    void Advance(float gameDelta, float realDelta) override;

protected:
    void OnAnimatedEnable() override;
    void OnAnimatedDisable() override;

private:
    int Find(std::string_view name) const;
    void FireEvents(size_t index, float from, float to, bool inclusive);

    std::vector<AnimationClip> clips;
    int current = -1;
    int last = -1;
    float time = 0.0f;
    bool fresh = false;
    uint32_t serial = 0;  // bumped by Play, Stop and clip edits: a handler changed things
};

}  // namespace engine
