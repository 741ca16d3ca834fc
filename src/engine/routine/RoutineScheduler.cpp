/*
 * Starts, resumes and ends coroutines through one list of entries that own the coroutine frames. A
 * co_await only records in the promise what is awaited; Step and StepEndOfFrame later ask Ready
 * and call Resume, which ends in Finish once the coroutine has run out. Kill is the way out for
 * stopped routines. Both mark the entry done and leave it in place until Compact. Resuming or
 * destroying a frame can start routines and move the entries, so they are looked up again by id
 * afterwards.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// --- awaiters -------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    // Rethrows the current exception to learn its type. Since it is swallowed here, the coroutine
    // goes to its final suspend and Resume finishes it like a normal return, which lets a waiting
    // parent continue.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine threw and was ended: ") + e.what());
    } catch (...) {
        Log::Error("A routine threw and was ended.");
    }
}

namespace {
const Clock& GameClock() { return Engine::Current().GetClock(); }
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitForSeconds& w) {
    wait = WaitKind::GameSeconds;
    wakeAt = GameClock().Time() + w.seconds;
    waitFrame = GameClock().FrameCount();
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) {
    wait = WaitKind::RealSeconds;
    wakeAt = GameClock().UnscaledTime() + w.seconds;
    waitFrame = GameClock().FrameCount();
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = WaitKind::EndOfFrame;
    waitFrame = GameClock().FrameCount();
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    waitFrame = GameClock().FrameCount();
    return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = WaitKind::Until;
    // The pointer stays good during the wait because the awaited operand lives in the coroutine
    // frame until the co_await expression ends.
    condition = &w;
    waitFrame = GameClock().FrameCount();
    return {this};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    bool finished = true;
    // The child runs inside StartChild up to its first wait. If it ends there, Finish tries to
    // resume this routine and is turned away by the executing flag; the awaiter then reports
    // finished and the parent goes on without suspending.
    wait = WaitKind::Child;
    Engine::Current().GetSubsystem<RoutineScheduler>().StartChild(entry, std::move(child), finished);
    if (finished) wait = WaitKind::None;
    return {this, finished};
}

// --- scheduler ------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() { Engine::Current().GetLifecycle().AddStopListener(this); }

RoutineScheduler::~RoutineScheduler() {
    Clear();
    Engine::Current().GetLifecycle().RemoveStopListener(this);
}

void RoutineScheduler::OnFrameStep(FrameStep step) {
    if (step == FrameStep::Routines) Step();
    else if (step == FrameStep::EndOfFrameRoutines) StepEndOfFrame();
}

RoutineHandle StartRoutine(Component& host, Routine routine) {
    // A refused routine has not run a line, as it is created suspended; its frame is destroyed
    // with the parameter.
    if (!host.IsActiveAndEnabled()) {
        Log::Warning("Routine not started: '" + host.GetGameObject().Name() +
                     "' is inactive or its component disabled; activate it first.");
        return {};
    }
    return Engine::Current().GetSubsystem<RoutineScheduler>().Start(host.GetInstanceId(), std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
    if (auto* s = Engine::Current().FindSubsystem<RoutineScheduler>()) s->Stop(handle);
}

void StopAllRoutines(Component& host) {
    if (auto* s = Engine::Current().FindSubsystem<RoutineScheduler>()) s->StopAll(host.GetInstanceId());
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries)
        if (e.handle) e.handle.destroy();
    entries.clear();
}

// Entries are appended with rising ids and compaction keeps their order: binary search.
RoutineScheduler::Entry* RoutineScheduler::Find(uint32_t id) {
    return const_cast<Entry*>(static_cast<const RoutineScheduler*>(this)->Find(id));
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint32_t id) const {
    if (id == 0) return nullptr;
    auto it = std::lower_bound(entries.begin(), entries.end(), id, [](const Entry& e, uint32_t v) { return e.id < v; });
    // Done entries stay listed until Compact but count as missing, so an old handle simply finds
    // nothing.
    return it != entries.end() && it->id == id && !it->done ? &*it : nullptr;
}

RoutineHandle RoutineScheduler::Start(ObjectId host, Routine routine) {
    if (!routine) return {};
    const uint32_t id = nextId++;
    Entry e;
    e.handle = routine.Release();
    e.host = host;
    e.id = id;
    // Awaiting a child passes this id on as the parent, so it must be set before the first resume.
    e.handle.promise().entry = id;
    entries.push_back(e);
    Resume(id);
    return RoutineHandle(id);
}

uint32_t RoutineScheduler::StartChild(uint32_t parentEntry, Routine child, bool& finished) {
    finished = true;
    if (!child) return 0;
    Entry* parent = Find(parentEntry);
    const ObjectId host = parent ? parent->host : ObjectId{};
    const uint32_t id = nextId++;
    Entry e;
    e.handle = child.Release();
    e.host = host;
    e.id = id;
    e.parent = parentEntry;
    e.handle.promise().entry = id;
    entries.push_back(e);
    Resume(id);
    // Still found means the child is waiting, so the parent must suspend. The parent is looked up
    // anew because running the child may have reallocated the entries.
    if (Find(id)) {
        finished = false;
        if (Entry* p = Find(parentEntry)) p->child = id;
    }
    return id;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const { return Find(handle.id) != nullptr; }

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const Entry& e : entries) n += e.done ? 0 : 1;
    return n;
}

void RoutineScheduler::Resume(uint32_t id) {
    Entry* e = Find(id);
    // Refuses re-entry: resuming a coroutine that is not suspended is undefined.
    if (!e || e->executing) return;
    e->executing = true;
    e->handle.promise().wait = WaitKind::None;
    Routine::Handle h = e->handle;
    ++depth;
    h.resume();
    --depth;
    e = Find(id);  // entries may have grown during the resume
    if (!e) return;
    e->executing = false;
    if (e->stopRequested) {
        Kill(*e);
        return;
    }
    if (h.done()) Finish(*e);
}

// Destroying a coroutine frame runs the destructors of its locals, which may start
// routines and grow `entries`: the entry is settled first and never touched after.
void RoutineScheduler::Finish(Entry& e) {
    const uint32_t parent = e.parent;
    Routine::Handle h = std::exchange(e.handle, {});
    e.done = true;
    dirty = true;
    h.destroy();
    // A parent waiting on this routine continues right here, in the same pass, not at its next
    // step.
    if (parent) {
        if (Entry* p = Find(parent)) {
            p->child = 0;
            if (p->handle.promise().wait == WaitKind::Child) Resume(parent);
        }
    }
}

void RoutineScheduler::Kill(Entry& e) {
    // A running frame cannot be destroyed, so the stop is noted and carried out by Resume or Step
    // once control returns.
    if (e.executing) {
        e.stopRequested = true;
        return;
    }
    const uint32_t id = e.id, child = e.child, parent = e.parent;
    Routine::Handle h = std::exchange(e.handle, {});
    e.done = true;
    dirty = true;
    h.destroy();
    // The child's own Kill finds this entry already done and leaves it alone.
    if (child)
        if (Entry* c = Find(child)) Kill(*c);
    // A parent waiting on a stopped child goes on at its next step.
    if (parent)
        if (Entry* p = Find(parent); p && p->child == id) {
            p->child = 0;
            auto& promise = p->handle.promise();
            // Stamped with the current frame, so a child stopped in frame 40 lets its parent go on
            // in frame 41.
            promise.wait = WaitKind::NextFrame;
            promise.waitFrame = Engine::Current().GetClock().FrameCount();
        }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void RoutineScheduler::StopAll(ObjectId host) {
    // Kill can append entries, so the loop indexes and rereads the size; new ones of this host are
    // stopped too.
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.done && e.host == host) {
            // Children of this host die with their parent; skip the parent link dance.
            e.parent = 0;
            Kill(e);
        }
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, bool endOfFrame) const {
    const Clock& clock = Engine::Current().GetClock();
    // The end-of-frame wait skips the frame test. A wait of 0.5 s begun at time 10.0 in frame 100
    // needs a frame after 100 with a time of at least 10.5. None and Child are never ready here: a
    // child's end is what releases its parent.
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    const bool laterFrame = clock.FrameCount() > p.waitFrame;
    switch (p.wait) {
        case WaitKind::GameSeconds: return laterFrame && clock.Time() >= p.wakeAt;
        case WaitKind::RealSeconds: return laterFrame && clock.UnscaledTime() >= p.wakeAt;
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::Until: return laterFrame && (*p.condition)();
        default: return false;
    }
}

void RoutineScheduler::Step() {
    // Routines started during the pass have already run to their first wait, so they are left for
    // the next pass.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].done || entries[i].executing) continue;
        if (!Object::Resolve(entries[i].host)) {
            Kill(entries[i]);
            continue;
        }
        const uint32_t id = entries[i].id;
        if (entries[i].handle.promise().wait != WaitKind::Until) {
            if (Ready(entries[i].handle.promise(), false)) Resume(id);
            continue;
        }
        // A condition is game code: it may stop its own routine, whose frame holds it.
        entries[i].executing = true;
        const bool ready = Ready(entries[i].handle.promise(), false);
        Entry* e = Find(id);
        e->executing = false;
        if (e->stopRequested) Kill(*e);
        else if (ready) Resume(id);
    }
    // Compacting while a routine is on the stack would shift the indices an outer pass is using.
    if (depth == 0 && dirty) Compact();
}

void RoutineScheduler::StepEndOfFrame() {
    // A routine that waits for the end of frame again is resumed next frame, as the loop has
    // already passed it.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].done || entries[i].executing) continue;
        if (Ready(entries[i].handle.promise(), true)) Resume(entries[i].id);
    }
    if (depth == 0 && dirty) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.done; });
    dirty = false;
}

}  // namespace engine
