#include <string>
#include <vector>

#include "engine/rx/Rx.h"
#include "engine/rx/TimerScheduler.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
class RxTest : public TestWorld {};
}  // namespace

TEST_F(RxTest, TimersOnGameAndRealTime) {
    std::vector<uint64_t> game, real;
    auto g = rx::Timer(1.0f).Subscribe([&](const int64_t&) { game.push_back(Time::FrameCount()); });
    auto r = rx::Timer(1.0f, true).Subscribe([&](const int64_t&) { real.push_back(Time::FrameCount()); });
    E().GetClock().SetTimeScale(0.5f);
    Step(130);
    EXPECT_EQ(real, (std::vector<uint64_t>{60}));
    EXPECT_EQ(game, (std::vector<uint64_t>{120}));
}

TEST_F(RxTest, IntervalCountsAndStopsWhenDisposed) {
    std::vector<int64_t> ticks;
    auto sub = rx::Interval(0.5f, true).Subscribe([&](const int64_t& n) { ticks.push_back(n); });
    StepSeconds(1.6f);
    sub.Dispose();
    StepSeconds(2.0f);
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(E().Timers().Count(), 0u);
}

TEST_F(RxTest, WhereAndDistinctUntilChanged) {
    rx::Subject<int> subject;
    std::vector<int> seen;
    auto sub = subject.AsObservable()
                   .Where([](const int& v) { return v >= 0; })
                   .DistinctUntilChanged()
                   .Subscribe([&](const int& v) { seen.push_back(v); });
    for (int v : {1, 1, -1, 1, 2, 2, 3}) subject.OnNext(v);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(RxTest, TimeoutErrorsWhenNothingArrives) {
    rx::Subject<bool> ready;
    std::string error;
    int values = 0;
    auto sub = ready.AsObservable().Timeout(1.0f, true).Subscribe([&](const bool&) { ++values; },
                                                                    [&](const std::string& e) { error = e; });
    StepSeconds(0.5f);
    ready.OnNext(true);
    StepSeconds(0.8f);
    EXPECT_TRUE(error.empty()) << "each value restarts the wait";
    StepSeconds(0.3f);
    EXPECT_EQ(error, "timeout");
    ready.OnNext(true);
    EXPECT_EQ(values, 1) << "the source is dropped after the time-out";
}

TEST_F(RxTest, StreamFromAddRemovePair) {
    std::vector<Delegate<void(const int&)>> handlers;
    auto stream = rx::FromEvent<int>([&](const Delegate<void(const int&)>& h) { handlers.push_back(h); },
                                     [&](const Delegate<void(const int&)>& h) { std::erase(handlers, h); });
    int sum = 0;
    auto sub = stream.Take(2).Subscribe([&](const int& v) { sum += v; });
    ASSERT_EQ(handlers.size(), 1u);
    auto fire = [&](int v) {
        auto copy = handlers;
        for (auto& h : copy) h(v);
    };
    fire(1);
    fire(2);
    EXPECT_TRUE(handlers.empty()) << "Take completes and removes the handler";
    fire(4);
    EXPECT_EQ(sum, 3);
}
