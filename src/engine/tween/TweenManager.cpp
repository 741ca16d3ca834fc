/*
 * Runs tweens held in slots that are addressed by index and generation. Each Update advances the
 * top-level ones: Advance uses up the delay and fires the start and completion callbacks, Goto
 * turns a position into eased progress, and EvaluateSequence places a sequence's children, which
 * Update itself skips. Callbacks may kill tweens, even the one being advanced, so alive is tested
 * again after they run. Kill only marks a slot dead; its index stays in active until the outermost
 * Update compacts the list and frees it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

void TweenManager::SetCapacity(uint32_t tweeners, uint32_t sequences) {
    // Tweens and sequences share the same slots, so the two figures form one budget. Going over it
    // only logs a warning, once until the next call here.
    capacity = tweeners + sequences;
    active.reserve(capacity);
    freeSlots.reserve(capacity);
    warnedCapacity = false;
}

uint32_t TweenManager::Create(bool sequence, uint32_t& generationOut) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        if (slots.size() > capacity && !warnedCapacity) {
            warnedCapacity = true;
            Log::Warning("More tweens than the capacity of " + std::to_string(capacity) +
                         "; raise it with SetCapacity to avoid growth during play.");
        }
    }
    Data& d = slots[index];
    // The generation must survive the reset. Kill has raised it, so handles to the slot's previous
    // tween no longer match.
    const uint32_t generation = d.generation;
    d = Data{};
    d.generation = generation;
    d.alive = true;
    d.isSequence = sequence;
    // The sequence's progress is its children's clock; any other ease would bend their timing on
    // top of their own.
    if (sequence) d.ease = Ease::Linear;
    d.bornFrame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    active.push_back(index);
    generationOut = generation;
    return index;
}

TweenManager::Data* TweenManager::Get(uint32_t index, uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    Data& d = slots[index];
    // Both tests are needed: alive rejects a dead slot, the generation a handle from before its
    // reuse.
    return d.alive && d.generation == generation ? &d : nullptr;
}

const TweenManager::Data* TweenManager::Get(uint32_t index, uint32_t generation) const {
    if (index >= slots.size()) return nullptr;
    const Data& d = slots[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    // Dead slots linger in active until compaction, and children count as part of their sequence.
    for (uint32_t i : active) n += slots[i].alive && slots[i].parent == NONE ? 1 : 0;
    return n;
}

float TweenManager::FullDuration(const Data& d) {
    // Delay 0.2, duration 0.5 and 3 loops give 1.7. An endless tween counts one loop, since a
    // sequence needs a finite span.
    return d.delay + (d.loops < 0 ? d.duration : d.duration * static_cast<float>(d.loops));
}

float TweenManager::Eased(const Data& d, float t) const {
    return d.hasCurve ? d.curve->Evaluate(t) : EaseValue(d.ease, t);
}

bool TweenManager::TargetGone(const Data& d) { return d.hasTarget && !Object::Resolve(d.target); }

// Moving a std::function does not destroy its callable where it stands (a heap-held one
// only changes owner), so a running closure survives being buried.
void TweenManager::Bury(std::function<void()>& f) {
    // Outside a callback nothing can be running from f, so it is destroyed right away.
    if (f && callbackDepth > 0) buriedCalls.push_back(std::move(f));
    // A moved-from std::function is in an unspecified state; this makes it reliably empty.
    f = nullptr;
}

void TweenManager::Bury(std::function<void(float)>& f) {
    if (f && callbackDepth > 0) buriedApplies.push_back(std::move(f));
    f = nullptr;
}

void TweenManager::FlushGraveyard() {
    // One at a time: a captured object's destructor may run tweens and bury more.
    while (!buriedCalls.empty()) {
        auto f = std::move(buriedCalls.back());
        buriedCalls.pop_back();
    }
    while (!buriedApplies.empty()) {
        auto f = std::move(buriedApplies.back());
        buriedApplies.pop_back();
    }
}

void TweenManager::SetHook(std::function<void()>& hook, std::function<void()> callback) {
    Bury(hook);
    hook = std::move(callback);
}

void TweenManager::Update() {
    const Clock& clock = Engine::Current().GetClock();
    ++updating;
    // The first pass runs tweens on scaled time, the second those on real time.
    for (int pass = 0; pass < 2; ++pass) {
        const bool realPass = pass == 1;
        const double dt = realPass ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        // The count is fixed per pass, so tweens created by callbacks wait at least until the next
        // pass.
        const size_t count = active.size();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = active[i];
            Data& d = slots[index];
            if (!d.alive || d.parent != NONE || d.realTime != realPass || !d.playing) continue;
            if (TargetGone(d)) {
                Kill(index, false);
                continue;
            }
            // Made earlier in this frame: it starts now, but none of the frame's time, which had
            // passed before it existed, counts toward it.
            Advance(index, d.bornFrame == clock.FrameCount() ? 0.0 : dt);
        }
    }
    --updating;
    // A callback may call Update again. Only the outermost call compacts, because the outer loops
    // still index into active.
    if (updating > 0) return;
    size_t w = 0;
    for (uint32_t index : active) {
        // w never overtakes the read position, so the list is packed in place and keeps its order.
        if (slots[index].alive) active[w++] = index;
        else freeSlots.push_back(index);
    }
    active.resize(w);
}

void TweenManager::Advance(uint32_t index, double dt) {
    Data& d = slots[index];
    if (d.complete) return;
    if (d.delayElapsed < d.delay) {
        d.delayElapsed += dt;
        if (d.delayElapsed < d.delay) return;
        // Time beyond the delay goes to the tween: with delay 0.5, 0.4 elapsed and dt 0.25, it
        // starts 0.15 in.
        dt = d.delayElapsed - d.delay;
    }
    if (!d.begun) {
        d.begun = true;
        // begin must come before the first Goto, as a tween made by To reads its start value
        // there.
        Run(d.begin);
        Run(d.onStart);
        if (!d.alive) return;
    }
    const bool reached = Goto(index, d.position + dt, true);
    if (!d.alive) return;
    Run(d.onUpdate);
    // onUpdate may have completed the tween itself; without the test for complete, onComplete
    // would run twice.
    if (!d.alive || !reached || d.complete) return;
    // Set before the callback, so that calling Complete from inside it does nothing. Without
    // autoKill the tween stays in this state and can be restarted.
    d.complete = true;
    Run(d.onComplete);
    if (d.alive && d.autoKill) Kill(index, false);
}

bool TweenManager::Goto(uint32_t index, double position, bool fireCallbacks) {
    Data& d = slots[index];
    const bool infinite = d.loops < 0;
    const double full =
        infinite ? std::numeric_limits<double>::infinity() : static_cast<double>(d.duration) * std::max(d.loops, 1);
    position = std::clamp(position, 0.0, full);
    d.position = position;
    int loop = 0;
    // These defaults serve a zero duration: straight to the end, with no division.
    double local = 1.0;
    if (d.duration > 0.0f) {
        if (!infinite && position >= full) {
            // The very end belongs to the last loop. With duration 2, 3 loops and position 6, the
            // division below would give loop 3 at 0, the start of a loop that does not exist,
            // instead of loop 2 at 1.
            loop = std::max(d.loops, 1) - 1;
            local = 1.0;
        } else {
            loop = static_cast<int>(std::floor(position / d.duration));
            local = (position - loop * static_cast<double>(d.duration)) / d.duration;
        }
    }
    // Odd loops run backwards: with duration 1, position 1.25 is loop 1 at 0.25, mirrored to 0.75.
    if (d.loopType == LoopType::Yoyo && (loop & 1)) local = 1.0 - local;
    const float eased = Eased(d, static_cast<float>(local));
    if (d.isSequence) EvaluateSequence(index, static_cast<double>(eased) * d.duration, fireCallbacks);
    else Run(d.apply, eased);
    return !infinite && position >= full;
}

void TweenManager::EvaluateSequence(uint32_t index, double t, bool fire) {
    Data& seq = slots[index];
    double from = seq.seqTime;
    // Moves the sequence from a to b. Callbacks fire when they lie after a and up to b, so
    // neighbouring sweeps never fire one twice: a callback at 0.5 fires in 0.4 to 0.6, not in 0.6
    // to 0.8. Children are placed by b alone.
    auto sweep = [&](double a, double b) {
        // Walks by index and reads the size each time, as callbacks may insert items.
        for (size_t k = 0; k < seq.items.size() && seq.alive; ++k) {
            const Item& item = seq.items[k];
            if (item.callback) {
                if (fire && item.at > a && item.at <= b) {
                    auto cb = item.callback;  // the callback may reshape the sequence
                    Run(cb);
                }
                continue;
            }
            // Copies: the child's callbacks may reshape the sequence and move `item`.
            const uint32_t tween = item.tween;
            const float at = item.at;
            Data* child = Get(tween, item.generation);
            if (!child || b < at) continue;
            if (TargetGone(*child)) {
                Kill(tween, false);
                continue;
            }
            // A child's delay counts inside the sequence: placed at 1.0 with delay 0.5, it begins
            // at 1.5.
            const double local = b - at - child->delay;
            if (local < 0.0) continue;
            if (!child->begun) {
                child->begun = true;
                Run(child->begin);
                Run(child->onStart);
                if (!child->alive) continue;
            }
            const double childFull = static_cast<double>(FullDuration(*child)) - child->delay;
            // Sweeps go on after a child has ended, so its position is held at its own full
            // length.
            const bool reached = Goto(tween, std::min(local, childFull), false);
            if (!child->alive) continue;
            Run(child->onUpdate);
            if (child->alive && reached && !child->complete) {
                // The flag keeps onComplete to one call while later sweeps hold the child at its
                // end. autoKill is not applied here, since another loop has to rewind the child.
                child->complete = true;
                Run(child->onComplete);
            }
        }
    };
    // Time that went backwards means a loop has wrapped. With duration 2, going from 1.9 to 0.1
    // sweeps 1.9 to 2, rewinds, then sweeps up to 0.1.
    if (from > t && seq.loopType == LoopType::Restart) {
        // A new loop: finish the old one, rewind the children, start again.
        sweep(from, seq.duration);
        // Rewinds from last to first, so when several children drive the same value, the earliest
        // one has the final say.
        for (size_t k = seq.items.size(); k-- > 0 && seq.alive;) {
            const Item& item = seq.items[k];
            if (item.callback) continue;
            const uint32_t tween = item.tween;
            if (Data* child = Get(tween, item.generation); child && child->begun) {
                if (TargetGone(*child)) {
                    Kill(tween, false);
                    continue;
                }
                child->complete = false;
                Goto(tween, 0.0, false);
            }
        }
        // Below zero, so that callbacks placed at 0 fire again in the new loop.
        from = -1.0;
    }
    if (!seq.alive) return;
    sweep(from, t);
    if (seq.alive) seq.seqTime = t;
}

void TweenManager::Kill(uint32_t index, bool complete) {
    if (index >= slots.size() || !slots[index].alive) return;
    if (complete) {
        Complete(index);
        // Complete has already killed the tween if autoKill is set.
        if (!slots[index].alive) return;
    }
    Data& d = slots[index];
    // Marked dead before any closure runs: a nested Kill returns at once and existing handles stop
    // matching.
    d.alive = false;
    ++d.generation;
    // A default-constructed handle has generation 0, so a wrapped counter skips that value.
    if (d.generation == 0) d.generation = 1;
    // Taken out of the slot, so that both can be used below whatever the callbacks do to it.
    auto onKill = std::move(d.onKill);
    auto items = std::move(d.items);
    // The kill may come from one of these closures while it runs.
    Bury(d.begin);
    Bury(d.apply);
    Bury(d.onStart);
    Bury(d.onUpdate);
    Bury(d.onComplete);
    d.curve.reset();
    // Children die with their sequence, before its own onKill runs.
    for (const Item& item : items)
        if (!item.callback && Get(item.tween, item.generation)) Kill(item.tween, false);
    Run(onKill);
    // The slot is recycled by the next pass's compaction.
}

void TweenManager::Complete(uint32_t index) {
    Data& d = slots[index];
    if (!d.alive || d.complete) return;
    if (!d.begun) {
        // A tween completed before its start still needs begin, or its end would be applied
        // without a start value.
        d.begun = true;
        Run(d.begin);
        Run(d.onStart);
        if (!d.alive) return;
    }
    // Counts the delay as served.
    d.delayElapsed = d.delay;
    const double end = static_cast<double>(d.duration) * std::max(d.loops, 1);
    Goto(index, end, true);
    if (!d.alive) return;
    d.complete = true;
    Run(d.onComplete);
    if (d.alive && d.autoKill) Kill(index, false);
}

void TweenManager::Restart(uint32_t index) {
    Data& d = slots[index];
    if (!d.alive) return;
    d.complete = false;
    d.delayElapsed = 0.0;
    d.seqTime = -1.0;
    d.playing = true;
    // begun stays set, so begin and onStart do not run again and a tween made by To returns to the
    // start value it first read. One that has not begun has changed nothing yet.
    if (d.begun) Goto(index, 0.0, false);
    d.position = 0.0;
}

void TweenManager::AddToSequence(uint32_t sequence, float at, uint32_t tween, uint32_t tweenGeneration, bool prepend) {
    Data* child = Get(tween, tweenGeneration);
    Data& seq = slots[sequence];
    // A child has one parent, which alone drives it; a second would move it twice, and a sequence
    // inside itself would never end.
    if (!child || child->parent != NONE || tween == sequence) {
        Log::Warning("A tween can join one sequence once, before it has started; this one was not added.");
        return;
    }
    child->parent = sequence;
    // Measured once, here: changing the child's delay, loops or duration later does not lengthen
    // the sequence.
    const float span = FullDuration(*child);
    if (prepend) {
        // Everything already placed moves back to make room: prepending a 0.5 s tween shifts an
        // item from 1.0 to 1.5.
        for (Item& item : seq.items) item.at += span;
        seq.duration += span;
        at = 0.0f;
    }
    Item item;
    item.at = at;
    item.tween = tween;
    item.generation = tweenGeneration;
    // Keeps items sorted by start time, with ties in the order they were added, which is the order
    // sweeps handle them in.
    auto pos =
        std::upper_bound(seq.items.begin(), seq.items.end(), at, [](float v, const Item& i) { return v < i.at; });
    seq.items.insert(pos, std::move(item));
    // Never shrinks: in a 2 s sequence, a 1 s tween at 0.5 leaves 2, one at 1.5 makes it 2.5.
    seq.duration = std::max(seq.duration, at + span);
    seq.lastJoin = at;
}

void TweenManager::AddCallback(uint32_t sequence, float at, std::function<void()> callback) {
    Data& seq = slots[sequence];
    Item item;
    item.at = at;
    item.callback = std::move(callback);
    auto pos =
        std::upper_bound(seq.items.begin(), seq.items.end(), at, [](float v, const Item& i) { return v < i.at; });
    seq.items.insert(pos, std::move(item));
    // lastJoin is left alone, so a Join after a callback still lines up with the last tween.
    seq.duration = std::max(seq.duration, at);
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->GetInstanceId();
    int killed = 0;
    // The size is read each time because callbacks run by Kill may create tweens. Children of
    // sequences are matched too, by their own target.
    for (size_t i = 0; i < active.size(); ++i) {
        const uint32_t index = active[i];
        if (slots[index].alive && slots[index].hasTarget && slots[index].target == id) {
            Kill(index, complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    // Children are skipped because killing their sequence takes them along.
    for (size_t i = 0; i < active.size(); ++i)
        if (slots[active[i]].alive && slots[active[i]].parent == NONE) Kill(active[i], complete);
}

void TweenManager::Clear() {
    // Drops all tweens at once without going through Kill, so no onKill callback runs.
    slots.clear();
    active.clear();
    freeSlots.clear();
}

}  // namespace engine
