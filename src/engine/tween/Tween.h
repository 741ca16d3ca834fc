#pragma once
// Handles to tweens run by the TweenManager. A handle to a killed tween is inert:
// every setter does nothing and IsActive() is false.
//
//   DoMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = NewSequence();
//   s.Append(DoScale(t, 1.2f, 0.2f)).AppendInterval(1.0f).AppendCallback([] { ... });
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // position after the delay, loops included

    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 repeats forever
    Tween& SetUpdate(bool ignoreTimeScale);                         // true: runs on real time
    Tween& SetTarget(const Object* target);  // killed (not completed) when the target is destroyed
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart();

    bool operator==(const Tween&) const = default;

    // Internal: wraps a manager slot.
    Tween(uint32_t i, uint32_t g) : index(i), generation(g) {}

protected:
    friend class TweenManager;
    friend class Sequence;
    uint32_t index = 0;
    uint32_t generation = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);  // starts with the tween appended or inserted last
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    Sequence(uint32_t i, uint32_t g) : Tween(i, g) {}
};

// Free-standing constructors of the tween library.
Sequence NewSequence();
// A callback after a delay; on real time unless told otherwise.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
// Value tween: start read from the getter when the tween begins (after its delay).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
// Drives setter(e) with the eased progress e (0 to 1, may overshoot).
Tween Progress(std::function<void(float)> setter, float duration, std::function<void()> begin = {});

}  // namespace engine
