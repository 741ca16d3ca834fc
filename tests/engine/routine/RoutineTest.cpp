/*
 * Checks how coroutines started on a component are driven by the scheduler: which clock and frame
 * end a wait, how one routine awaits another, and what ends a routine early. StartRoutine runs the
 * body up to its first wait; after that it moves on only as the test steps the world. The routines
 * report through references to the test's own variables, so progress is read from vectors,
 * counters and frame numbers, and those variables must outlive the routine.
 */
#include <vector>

#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Host : public Component {};

class RoutineTest : public TestWorld {
protected:
    Host* host = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

// Leaves 0, 1 and 2 as marks of how far it got. The second wait begins only when the first has
// ended, so the two durations add up.
Routine Mark(std::vector<int>& out, float gameSeconds, float realSeconds) {
    out.push_back(0);
    co_await WaitForSeconds{gameSeconds};
    out.push_back(1);
    co_await WaitForSecondsRealtime{realSeconds};
    out.push_back(2);
}

// Leaves out untouched until the wait is over, so a caller that starts with 0 can tell a wait that
// never ended.
Routine FrameAt(uint64_t& out, bool real, float seconds) {
    if (real) co_await WaitForSecondsRealtime{seconds};
    else co_await WaitForSeconds{seconds};
    out = Time::FrameCount();
}

}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWait) {
    std::vector<int> out;
    StartRoutine(*host, Mark(out, 1.0f, 1.0f));
    EXPECT_EQ(out, (std::vector<int>{0}));
    StepSeconds(1.0f);
    EXPECT_EQ(out, (std::vector<int>{0, 1}));
    StepSeconds(1.0f);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
}

// Both clocks under time scales 1, 0.2 and 0: game waits stretch, real waits do not.
TEST_F(RoutineTest, ClocksUnderTimeScale) {
    struct Case {
        float scale;
        bool real;
        uint64_t expectedFrame;  // 0: never within the run
    };
    // One second is 60 frames at full speed. At scale 0.2 game time needs five times as many, 60 /
    // 0.2 = 300, and at scale 0 it never gets there; real waits take 60 in all three.
    const Case cases[] = {{1.0f, false, 60}, {0.2f, false, 300}, {0.0f, false, 0},
                          {1.0f, true, 60},  {0.2f, true, 60},   {0.0f, true, 60}};
    for (const Case& c : cases) {
        // A fresh world for each case, because the expected frames are absolute and the count has
        // to start over.
        SetUp();
        E().GetClock().SetTimeScale(c.scale);
        uint64_t frame = 0;
        StartRoutine(*host, FrameAt(frame, c.real, 1.0f));
        // Goes well past 300, the latest frame expected, so a result of 0 means the wait did not
        // end.
        Step(400);
        EXPECT_EQ(frame, c.expectedFrame) << "scale " << c.scale << (c.real ? " real" : " game");
    }
}

TEST_F(RoutineTest, ShortWaitsEndAtTheNextFrame) {
    uint64_t frame = 0;
    // Brings the count to 3, so a wait much shorter than a frame ends on frame 4, and the zero
    // wait started there on frame 5.
    Step(3);
    StartRoutine(*host, FrameAt(frame, false, 0.0001f));
    EXPECT_EQ(frame, 0u);
    Step();
    EXPECT_EQ(frame, 4u);
    uint64_t zero = 0;
    StartRoutine(*host, FrameAt(zero, true, 0.0f));
    EXPECT_EQ(zero, 0u) << "a zero wait still yields";
    Step();
    EXPECT_EQ(zero, 5u);
}

TEST_F(RoutineTest, FrameWaitsAndConditions) {
    std::vector<int> out;
    bool gate = false;
    auto body = [](std::vector<int>& o, bool& g) -> Routine {
        co_await NextFrame{};
        o.push_back(1);
        co_await WaitForEndOfFrame{};
        o.push_back(2);
        // The condition refers to the caller's bool through g, so setting gate in the test is seen
        // at the next poll.
        co_await WaitUntil{[&g] { return g; }};
        o.push_back(3);
    };
    StartRoutine(*host, body(out, gate));
    Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2})) << "end of frame comes in the same frame";
    Step(5);
    EXPECT_EQ(out.size(), 2u);
    gate = true;
    Step();
    EXPECT_EQ(out.back(), 3);
}

TEST_F(RoutineTest, AwaitsAnotherRoutine) {
    std::vector<int> out;
    auto inner = [](std::vector<int>& o) -> Routine {
        co_await WaitForSeconds{0.5f};
        o.push_back(1);
    };
    // The body reaches inner through this closure and not through a copy in its own frame, so
    // outer has to stay alive until that call is made.
    auto outer = [inner](std::vector<int>& o) -> Routine {
        co_await inner(o);
        o.push_back(2);
    };
    StartRoutine(*host, outer(out));
    StepSeconds(0.4f);
    EXPECT_TRUE(out.empty());
    // At 0.6 seconds the inner wait of 0.5 is over, and the outer routine goes on within the same
    // stretch of steps.
    StepSeconds(0.2f);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StoppedByHandleByStopAllAndByDisablingTheHost) {
    std::vector<int> a, b, c;
    RoutineHandle ha = StartRoutine(*host, Mark(a, 0.1f, 0.1f));
    StopRoutine(ha);
    // Both waits together take 0.2 seconds, so a routine that was still alive would have left all
    // three marks by now.
    StepSeconds(1.0f);
    EXPECT_EQ(a, (std::vector<int>{0}));

    StartRoutine(*host, Mark(b, 0.1f, 0.1f));
    StopAllRoutines(*host);
    StepSeconds(1.0f);
    EXPECT_EQ(b, (std::vector<int>{0}));

    StartRoutine(*host, Mark(c, 0.1f, 0.1f));
    host->SetEnabled(false);
    // Enabling the host again at once shows that disabling ends its routines and does not merely
    // hold them.
    host->SetEnabled(true);
    StepSeconds(1.0f);
    EXPECT_EQ(c, (std::vector<int>{0}));
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedHostEndsItsRoutines) {
    std::vector<int> out;
    StartRoutine(*host, Mark(out, 0.5f, 0.5f));
    Destroy(&host->GetGameObject());
    StepSeconds(1.0f);
    EXPECT_EQ(out, (std::vector<int>{0}));
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
    std::vector<int> out;
    host->GetGameObject().SetActive(false);
    Log::Capture log;
    // Mark leaves its 0 before its first wait, so the empty vector below shows that the body did
    // not run at all: calling Mark only creates the routine, and StartRoutine refused it.
    EXPECT_FALSE(StartRoutine(*host, Mark(out, 1, 1)).IsValid());
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnHostEndsCleanly) {
    int after = 0;
    auto body = [](Host* h, int& n) -> Routine {
        co_await NextFrame{};
        // The routine is running when its host is disabled. It still goes on to its next wait, so
        // the first increment happens and the second does not.
        h->SetEnabled(false);
        ++n;
        co_await NextFrame{};
        ++n;
    };
    StartRoutine(*host, body(host, after));
    Step(3);
    EXPECT_EQ(after, 1);
}

namespace {

class Poller : public Component {
public:
    int polls = 0;
    Routine Wait() {
        co_await WaitUntil{[this] {
            ++polls;
            StopAllRoutines(*this);  // the condition's own routine, whose frame holds this condition
            return polls > 0;
        }};
        // A large jump that shows whether the body was resumed after its condition had stopped it.
        polls += 100;
    }
};

// Starts routines from its destructor, as a guard object in a routine's frame might.
struct StartsOnDestroy {
    Host* other = nullptr;
    explicit StartsOnDestroy(Host* o) : other(o) {}
    // Empties the source, so that of all the objects a guard is moved through only the last starts
    // routines when destroyed.
    StartsOnDestroy(StartsOnDestroy&& m) noexcept : other(std::exchange(m.other, nullptr)) {}
    ~StartsOnDestroy() {
        if (other)
            for (int i = 0; i < 16; ++i)
                StartRoutine(*other, []() -> Routine {
                    for (;;) co_await NextFrame{};
                }());
    }
};

// The parameter lives in the coroutine's frame, and the loop never ends, so the guard is destroyed
// when the routine is stopped.
Routine Guarded(StartsOnDestroy guard) {
    (void)guard;
    for (;;) co_await NextFrame{};
}

}  // namespace

TEST_F(RoutineTest, ConditionThatStopsItsOwnRoutineEndsIt) {
    auto* p = GameObject::Create("p")->AddComponent<Poller>();
    StartRoutine(*p, p->Wait());
    Step(3);
    // One poll and no added 100: the condition returned true, but its routine was already stopped,
    // so it is neither resumed nor polled again.
    EXPECT_EQ(p->polls, 1);
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFrameWhoseDestructorStartsRoutinesIsStoppedCleanly) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle h = StartRoutine(*host, Guarded(StartsOnDestroy(other)));
    Step();
    // Destroying the frame runs the guard, which calls StartRoutine 16 times while this stop is
    // still under way.
    StopRoutine(h);
    EXPECT_FALSE(E().GetSubsystem<engine::RoutineScheduler>().IsRunning(h));
    // Exactly 16 means that the guard fired once and that the stopped routine itself is no longer
    // counted.
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 16u);
    Step();
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 16u);
}

TEST_F(RoutineTest, StoppingRoutinesParkedOnConditionsAndChildrenFreesThemOnce) {
    bool never = false;
    auto waiting = [](bool& flag) -> Routine { co_await WaitUntil{[&flag] { return flag; }}; };
    auto parent = [waiting](bool& flag) -> Routine { co_await waiting(flag); };
    StartRoutine(*host, waiting(never));
    StartRoutine(*host, parent(never));
    Step(2);
    // An awaited child counts as a routine of its own: the first waiter, the parent and the
    // parent's child.
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 3u);
    StopAllRoutines(*host);
    EXPECT_EQ(E().GetSubsystem<engine::RoutineScheduler>().RunningCount(), 0u);
    // One more frame, in which anything the scheduler still held of the stopped routines would be
    // touched.
    Step();
}
