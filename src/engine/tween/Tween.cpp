/*
 * Turns the fluent handle calls into changes on manager slots. A handle holds only an index and a
 * generation, and each call resolves them again through Manager().Get, so a handle whose tween was
 * killed finds nothing and the call falls through. Setters write straight into the slot, sequence
 * calls work out a start time and pass it to AddToSequence or AddCallback, and the free functions
 * at the end create a slot and fill in its closures.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

TweenManager& Manager() { return Engine::Current().GetSubsystem<TweenManager>(); }

}  // namespace

// Contains a return: with a stale handle the setter ends here and hands back *this, so a chain of
// calls simply runs on without effect.
#define TWEEN_DATA(d)                                         \
    TweenManager::Data* d = Manager().Get(index, generation); \
    if (!d) return *this

// Asks for an engine first, as Kill does, so a handle that outlives the engine can still be
// queried.
bool Tween::IsActive() const { return Engine::HasCurrent() && Manager().Get(index, generation) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* d = Manager().Get(index, generation);
    return d && d->playing && !d->complete;
}

bool Tween::IsComplete() const {
    const auto* d = Manager().Get(index, generation);
    return d && d->complete;
}

float Tween::Duration(bool includeLoops) const {
    const auto* d = Manager().Get(index, generation);
    if (!d) return 0.0f;
    // The delay is not counted. A 0.5 s tween with 3 loops gives 1.5; one that repeats forever
    // gives the 0.5 of a single loop.
    return includeLoops && d->loops > 0 ? d->duration * static_cast<float>(d->loops) : d->duration;
}

float Tween::Elapsed() const {
    const auto* d = Manager().Get(index, generation);
    return d ? static_cast<float>(d->position) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    TWEEN_DATA(d);
    d->ease = ease;
    // A curve takes precedence over the ease while this flag is set, so the ease would have no
    // effect without clearing it.
    d->hasCurve = false;
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    TWEEN_DATA(d);
    d->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    d->hasCurve = true;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TWEEN_DATA(d);
    d->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TWEEN_DATA(d);
    // A tween plays at least once, so 0 becomes 1; negative counts are kept and mean endless.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    TWEEN_DATA(d);
    d->realTime = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TWEEN_DATA(d);
    d->hasTarget = target != nullptr;
    // The id is stored and not the pointer, so the manager can find out later that the object is
    // gone. hasTarget keeps "no target" apart from "target destroyed".
    d->target = target ? target->GetInstanceId() : ObjectId{};
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    TWEEN_DATA(d);
    d->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    TWEEN_DATA(d);
    // SetHook and not a plain assignment: the callback being replaced may be the one running now.
    Manager().SetHook(d->onStart, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    TWEEN_DATA(d);
    Manager().SetHook(d->onUpdate, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TWEEN_DATA(d);
    Manager().SetHook(d->onComplete, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    TWEEN_DATA(d);
    // Plain assignment is enough here, because Kill moves this callback out of the slot before
    // running it.
    d->onKill = std::move(callback);
    return *this;
}

#undef TWEEN_DATA

void Tween::Kill(bool complete) {
    if (Engine::HasCurrent() && Manager().Get(index, generation)) Manager().Kill(index, complete);
}

void Tween::Complete() {
    if (Manager().Get(index, generation)) Manager().Complete(index);
}

void Tween::Pause() {
    if (auto* d = Manager().Get(index, generation)) d->playing = false;
}

void Tween::Play() {
    if (auto* d = Manager().Get(index, generation)) d->playing = true;
}

void Tween::Restart() {
    if (Manager().Get(index, generation)) Manager().Restart(index);
}

// --- sequences ------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    if (auto* d = Manager().Get(index, generation))
        Manager().AddToSequence(index, d->duration, tween.index, tween.generation, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* d = Manager().Get(index, generation))
        Manager().AddToSequence(index, d->lastJoin, tween.index, tween.generation, false);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (Manager().Get(index, generation)) Manager().AddToSequence(index, at, tween.index, tween.generation, false);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (Manager().Get(index, generation)) Manager().AddToSequence(index, 0.0f, tween.index, tween.generation, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A gap is no item, only a longer duration, so whatever is appended next starts later.
    if (auto* d = Manager().Get(index, generation)) d->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* d = Manager().Get(index, generation)) {
        for (auto& item : d->items) item.at += seconds;
        d->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* d = Manager().Get(index, generation)) Manager().AddCallback(index, d->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (Manager().Get(index, generation)) Manager().AddCallback(index, at, std::move(callback));
    return *this;
}

// --- constructors ---------------------------------------------------------------------

Sequence NewSequence() {
    uint32_t generation = 0;
    const uint32_t index = Manager().Create(true, generation);
    return Sequence(index, generation);
}

Tween Progress(std::function<void(float)> setter, float duration, std::function<void()> begin) {
    uint32_t generation = 0;
    const uint32_t index = Manager().Create(false, generation);
    auto* d = Manager().Get(index, generation);
    // A duration of 0 is valid: the first advance after the delay goes straight to the end.
    d->duration = duration > 0.0f ? duration : 0.0f;
    d->apply = std::move(setter);
    d->begin = std::move(begin);
    return Tween(index, generation);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // Both closures share this value. begin fills it after the delay, before the setter first
    // runs, so the tween leaves from where the value is by then. With start 2 and end 10, e = 0.25
    // sets 4.
    auto start = std::make_shared<float>(0.0f);
    return Progress([start, end, setter = std::move(setter)](float e) { setter(*start + (end - *start) * e); },
                    duration, [start, getter = std::move(getter)] { *start = getter(); });
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The wait is entirely the delay: the tween itself lasts no time and has nothing to set, so it
    // completes as soon as the delay is over.
    Tween t = Progress(nullptr, 0.0f);
    t.SetDelay(delay).SetUpdate(ignoreTimeScale).SetEase(Ease::Linear).OnComplete(std::move(callback));
    return t;
}

}  // namespace engine
