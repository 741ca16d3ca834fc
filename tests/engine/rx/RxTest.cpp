/*
 * Checks the observable streams: timers on both clocks, operators, time-outs, event adapters, and
 * listeners that dispose, emit or are destroyed along the way. Values pass from a source through
 * its chained operators to the handler given to Subscribe, and the Subscription that comes back
 * ends the flow. A Subject calls its observers inside OnNext, while timers and time-outs move only
 * when the test steps the world.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Rx.h"
#include "engine/rx/TimerScheduler.h"
#include "engine/time/Time.h"
#include "support/ClosureProbe.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::ClosureProbe;
using testing_support::TestWorld;

namespace {
class RxTest : public TestWorld {};

// A subscriber that is an engine object; what it hears outlives it.
struct Hearer : Object {
    // Static so that it can be read after the object is gone. It is shared between tests, so each
    // one that uses it clears it first.
    static inline std::vector<int64_t> heard;
    void OnInt(const int& v) { heard.push_back(v); }
    void OnTick(const int64_t& n) { heard.push_back(n); }
};
using IntHandler = Delegate<void(const int&)>;
using TickHandler = Delegate<void(const int64_t&)>;
}  // namespace

TEST_F(RxTest, TimersOnGameAndRealTime) {
    std::vector<uint64_t> game, real;
    auto g = rx::Timer(1.0f).Subscribe([&](const int64_t&) { game.push_back(Time::FrameCount()); });
    auto r = rx::Timer(1.0f, true).Subscribe([&](const int64_t&) { real.push_back(Time::FrameCount()); });
    // Set after subscribing and still obeyed: at half speed the game timer needs 120 frames, while
    // the real one needs 60.
    E().GetClock().SetTimeScale(0.5f);
    // Runs past both timers; the single entry in each list also shows that a Timer fires once.
    Step(130);
    EXPECT_EQ(real, (std::vector<uint64_t>{60}));
    EXPECT_EQ(game, (std::vector<uint64_t>{120}));
}

TEST_F(RxTest, IntervalCountsAndStopsWhenDisposed) {
    std::vector<int64_t> ticks;
    auto sub = rx::Interval(0.5f, true).Subscribe([&](const int64_t& n) { ticks.push_back(n); });
    // Holds the ticks at 0.5, 1.0 and 1.5 seconds, numbered from 0.
    StepSeconds(1.6f);
    sub.Dispose();
    StepSeconds(2.0f);
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(E().GetSubsystem<engine::TimerScheduler>().Count(), 0u);
}

TEST_F(RxTest, WhereAndDistinctUntilChanged) {
    rx::Subject<int> subject;
    std::vector<int> seen;
    auto sub = subject.AsObservable()
                   .Where([](const int& v) { return v >= 0; })
                   .DistinctUntilChanged()
                   .Subscribe([&](const int& v) { seen.push_back(v); });
    // The -1 is dropped before the comparison, so the 1 after it still counts as a repeat. With
    // the two operators swapped, that 1 would be let through again.
    for (int v : {1, 1, -1, 1, 2, 2, 3}) subject.OnNext(v);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(RxTest, TimeoutErrorsWhenNothingArrives) {
    rx::Subject<bool> ready;
    std::string error;
    int values = 0;
    auto sub = ready.AsObservable()
                   .Timeout(1.0f, true)
                   .Subscribe([&](const bool&) { ++values; }, [&](const std::string& e) { error = e; });
    StepSeconds(0.5f);
    ready.OnNext(true);
    // 1.3 seconds since subscribing but only 0.8 since the value, so the limit of 1.0 is not
    // reached; the next 0.3 makes it 1.1.
    StepSeconds(0.8f);
    EXPECT_TRUE(error.empty()) << "each value restarts the wait";
    StepSeconds(0.3f);
    EXPECT_EQ(error, "timeout");
    ready.OnNext(true);
    EXPECT_EQ(values, 1) << "the source is dropped after the time-out";
}

TEST_F(RxTest, StreamFromAddRemovePair) {
    std::vector<Delegate<void(const int&)>> handlers;
    // The removing function finds its entry by equality, so it must be handed a delegate equal to
    // the one that was added.
    auto stream = rx::FromEvent<int>([&](const Delegate<void(const int&)>& h) { handlers.push_back(h); },
                                     [&](const Delegate<void(const int&)>& h) { std::erase(handlers, h); });
    int sum = 0;
    auto sub = stream.Take(2).Subscribe([&](const int& v) { sum += v; });
    ASSERT_EQ(handlers.size(), 1u);
    auto fire = [&](int v) {
        // Iterates over a copy, because the second value makes Take remove its handler from the
        // vector during the loop.
        auto copy = handlers;
        for (auto& h : copy) h(v);
    };
    fire(1);
    fire(2);
    EXPECT_TRUE(handlers.empty()) << "Take completes and removes the handler";
    fire(4);
    EXPECT_EQ(sum, 3);
}

TEST_F(RxTest, SubjectListenersMayDisposeAndEmitWhileCalled) {
    rx::Subject<int> subject;
    // Disposing itself: the running observer outlives its own call.
    static int releasedWhileRunning;
    // The -1 tells a handler that never ran from one that ran and saw nothing released.
    releasedWhileRunning = -1;
    // The handler needs the subscription that Subscribe has not returned yet, so the two share it
    // through a pointer that is filled in afterwards.
    auto self = std::make_shared<rx::Subscription>();
    *self = subject.Subscribe([self, probe = ClosureProbe::Make()](const int&) {
        self->Dispose();
        releasedWhileRunning = ClosureProbe::released;
    });
    subject.OnNext(0);
    // Nothing was released during the call, although the handler had disposed itself; its closure
    // goes exactly once, by the time OnNext has returned.
    EXPECT_EQ(releasedWhileRunning, 0);
    EXPECT_EQ(ClosureProbe::released, 1);

    // Disposing another one and emitting again: nobody is skipped, the disposed one hears nothing more.
    std::vector<std::string> calls;
    rx::Subscription x = subject.Subscribe([&](const int& v) { calls.push_back("x" + std::to_string(v)); });
    bool once = true;
    auto a = subject.Subscribe([&](const int& v) {
        calls.push_back("a" + std::to_string(v));
        // Lets only the first call through; otherwise the OnNext below would call this handler
        // again without end.
        if (!std::exchange(once, false)) return;
        x.Dispose();
        subject.OnNext(2);
    });
    auto b = subject.Subscribe([&](const int& v) { calls.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    // The inner emission runs to its end before the outer one goes on: a1 disposes x and emits 2,
    // which gives a2 and b2 but no x2, and only then does b get its 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"x1", "a1", "a2", "b2", "b1"}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST_F(RxTest, OperatorsStopWhenDisposedFromInsideOnNext) {
    rx::Subject<int> subject;
    int values = 0, completions = 0;
    std::string error;
    auto take = std::make_shared<rx::Subscription>();
    *take = subject.AsObservable().Take(1).Subscribe(
        [&, take](const int&) {
            ++values;
            // Disposes during the one value Take lets through, before the completion that would
            // follow it.
            take->Dispose();
        },
        {}, [&] { ++completions; });
    auto timeout = std::make_shared<rx::Subscription>();
    *timeout = subject.AsObservable().Timeout(0.5f).Subscribe(
        [&, timeout](const int&) {
            ++values;
            // Disposes inside the operator's own delivery, so it must not start another wait once
            // the handler returns.
            timeout->Dispose();
        },
        [&](const std::string& e) { error = e; });
    subject.OnNext(1);
    subject.OnNext(2);
    // Twice the limit of 0.5, enough for a wait left running to report its error.
    StepSeconds(1.0f);
    // One value from each of the two subscriptions; the second OnNext reached neither.
    EXPECT_EQ(values, 2);
    EXPECT_EQ(completions, 0) << "a disposed subscriber hears nothing more";
    EXPECT_TRUE(error.empty()) << "no time-out armed after disposal";
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(RxTest, SubscribersThatAreDestroyedObjectsHearNothingMore) {
    Hearer::heard.clear();
    rx::Subject<int> subject;
    auto direct = std::make_unique<Hearer>();
    auto chained = std::make_unique<Hearer>();
    // Binding to an engine object ties the subscription to that object's life, here directly and
    // below through two operators.
    auto a = subject.Subscribe(IntHandler::Bind(direct.get(), &Hearer::OnInt));
    auto b = subject.AsObservable()
                 .Where([](const int& v) { return v > 0; })
                 .Select([](const int& v) { return v * 10; })
                 .Subscribe(IntHandler::Bind(chained.get(), &Hearer::OnInt));
    subject.OnNext(1);
    direct.reset();
    chained.reset();
    // Checked before the next OnNext: destroying the objects already took the observers off the
    // subject, with no call to Dispose.
    EXPECT_FALSE(subject.HasObservers());
    subject.OnNext(2);
    EXPECT_EQ(Hearer::heard, (std::vector<int64_t>{1, 10}));
}

TEST_F(RxTest, TimersOfDestroyedObjectsStop) {
    Hearer::heard.clear();
    auto hearer = std::make_unique<Hearer>();
    auto once = rx::Timer(1.0f).Subscribe(TickHandler::Bind(hearer.get(), &Hearer::OnTick));
    auto every = rx::Interval(0.25f, true).Subscribe(TickHandler::Bind(hearer.get(), &Hearer::OnTick));
    rx::Subject<int> quiet;
    auto timeout = quiet.AsObservable().Timeout(0.5f).Subscribe(IntHandler::Bind(hearer.get(), &Hearer::OnInt));
    // Reaches only the interval's first tick at 0.25 seconds, numbered 0; the one-second timer and
    // the time-out are still waiting.
    StepSeconds(0.3f);
    EXPECT_EQ(Hearer::heard, (std::vector<int64_t>{0}));
    hearer.reset();
    // All three are gone without a step in between, so removal does not wait for the timers to
    // fall due.
    EXPECT_EQ(E().GetSubsystem<engine::TimerScheduler>().Count(), 0u);
    StepSeconds(2.0f);
    EXPECT_EQ(Hearer::heard, (std::vector<int64_t>{0}));
    EXPECT_FALSE(quiet.HasObservers());
}
