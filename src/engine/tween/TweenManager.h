#pragma once
// Runs every tween and sequence. Slots live in a deque so callbacks that create tweens
// never move the tween being updated; killed slots are recycled after the pass.
// A callback may kill or re-hook its own tween: while callbacks run, the closures a kill
// drops wait in a graveyard that is emptied once the outermost callback returns.
// An idle pass (no tween) allocates nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Tweens);
    static constexpr uint32_t NONE = 0xFFFFFFFFu;

    void Update();
    void Clear();
    void OnFrameStep(FrameStep) override { Update(); }
    void OnShutdown() override { Clear(); }
    // Capacity hint for tweens and sequences; growing past it logs once.
    void SetCapacity(uint32_t tweeners, uint32_t sequences);
    size_t ActiveCount() const;
    // Kills every tween whose target is this object.
    int KillByTarget(const Object* target, bool complete = false);
    void KillAll(bool complete = false);

    struct Item {
        float at = 0.0f;
        uint32_t tween = NONE;
        uint32_t generation = 0;
        std::function<void()> callback;
    };

    struct Data {
        uint32_t generation = 1;
        bool alive = false;
        bool isSequence = false;
        bool begun = false;
        bool playing = true;
        bool complete = false;
        bool autoKill = true;
        bool realTime = false;
        bool hasTarget = false;
        bool hasCurve = false;
        Ease ease = DEFAULT_EASE;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        uint32_t parent = NONE;
        float duration = 0.0f;
        float delay = 0.0f;
        double delayElapsed = 0.0;
        double position = 0.0;  // after the delay, loops unrolled
        ObjectId target;
        std::shared_ptr<const AnimationCurve> curve;
        std::function<void()> begin;
        std::function<void(float)> apply;
        std::function<void()> onStart, onUpdate, onComplete, onKill;
        std::vector<Item> items;
        float lastJoin = 0.0f;
        double seqTime = -1.0;  // last local time a sequence was evaluated at
        uint64_t bornFrame = 0;  // frame count when made: time counts from the next frame
    };

    uint32_t Create(bool sequence, uint32_t& generationOut);
    Data* Get(uint32_t index, uint32_t generation);
    const Data* Get(uint32_t index, uint32_t generation) const;
    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    void Restart(uint32_t index);
    void AddToSequence(uint32_t sequence, float at, uint32_t tween, uint32_t tweenGeneration, bool prepend);
    void AddCallback(uint32_t sequence, float at, std::function<void()> callback);
    // Sets a start/update/complete hook; safe from inside the hook being replaced.
    void SetHook(std::function<void()>& hook, std::function<void()> callback);
    static float FullDuration(const Data& d);  // delay + loops; infinite loops count once

private:
    void Advance(uint32_t index, double dt);
    // Moves a tween to `position` (after delay); returns true when it reached its end.
    bool Goto(uint32_t index, double position, bool fireCallbacks);
    void EvaluateSequence(uint32_t index, double localTime, bool fireCallbacks);
    float Eased(const Data& d, float t) const;
    static bool TargetGone(const Data& d);
    // Runs a user callback; closures dropped meanwhile outlive it.
    template <typename F, typename... A>
    void Run(const F& callback, A... args) {
        if (!callback) return;
        ++callbackDepth;
        callback(args...);
        if (--callbackDepth == 0) FlushGraveyard();
    }
    void Bury(std::function<void()>& f);
    void Bury(std::function<void(float)>& f);
    void FlushGraveyard();

    std::deque<Data> slots;
    std::vector<uint32_t> active;
    std::vector<uint32_t> freeSlots;
    uint32_t capacity = 500;
    bool warnedCapacity = false;
    int updating = 0;
    int callbackDepth = 0;
    std::vector<std::function<void()>> buriedCalls;
    std::vector<std::function<void(float)>> buriedApplies;
};

}  // namespace engine
