/*
 * Checks the tween engine by creating tweens on plain variables, transforms and a small component,
 * stepping the test world's clock and reading the values back. Values move as frames are stepped,
 * or at once when a tween is killed with completion. Easing functions and curves are tested alone,
 * without a world. The other cases cover time scale, sequences, loops and shakes, and what happens
 * when a callback kills its own tween or a target is destroyed.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/ClosureProbe.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::ClosureProbe;
using testing_support::TestWorld;

namespace {
class TweenTest : public TestWorld {};
}  // namespace

TEST(EaseTest, SamplePoints) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, and InExpo at 0.5
    // is 2^-5 = 0.03125. InBack goes below 0 and OutElastic above 1, so results must not be
    // clamped to that range.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-4f) << EaseName(c.ease);
    // Running up to COUNT gives a newly added ease the endpoint check without a new table row.
    for (int e = 0; e < static_cast<int>(Ease::COUNT); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << EaseName(static_cast<Ease>(e));
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << EaseName(static_cast<Ease>(e));
    }
    Ease parsed;
    EXPECT_TRUE(EaseFromName("InOutBack", parsed));
    EXPECT_EQ(parsed, Ease::InOutBack);
    EXPECT_FALSE(EaseFromName("Wobbly", parsed));
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(-1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(3.0f), 4.0f, 1e-5f);
    AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);
    // Flat tangents at both keys reduce the Hermite form to 3t^2 - 2t^3: at 0.25 that is 0.1875 -
    // 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsReadAtBegin) {
    float v = 2.0f;
    To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f);
    v = 0.0f;  // the tween reads its start when it begins, at the first step
    StepSeconds(0.5f);
    // Half the time with OutQuad covers 0.75 of the way, so from 0 to 4 the value is 3. A start of
    // 2, read at creation, would give 3.5 and miss the tolerance.
    EXPECT_NEAR(v, 4.0f * 0.75f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(v, 4.0f);
}

TEST_F(TweenTest, GameTimeTweensFollowTheTimeScaleRealTimeOnesDoNot) {
    float game = 0, real = 0;
    To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // Set after both tweens exist, so the scale has to be taken into account while stepping, not
    // at creation.
    E().GetClock().SetTimeScale(0.2f);
    StepSeconds(1.0f);
    EXPECT_NEAR(game, 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, SequenceTiming) {
    Transform& t = GameObject::Create("t")->GetTransform();
    std::vector<std::pair<std::string, uint64_t>> events;
    Sequence s = NewSequence();
    s.Append(DoLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Join(DoLocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.AppendInterval(0.5f);
    s.AppendCallback([&] { events.emplace_back("callback", Time::FrameCount()); });
    // Runs from 0.25 to 0.5, within the time already laid out. The appended move takes 0 to 0.5,
    // the joined one shares its start, and the interval puts the callback at 1.0, so the duration
    // stays 1.0.
    s.Insert(0.25f, DoLocalMoveZ(t, 3.0f, 0.25f).SetEase(Ease::Linear));
    s.OnComplete([&] { events.emplace_back("complete", Time::FrameCount()); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    StepSeconds(0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(t.LocalPosition().z, 0.0f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t.LocalPosition().z, 3.0f, 1e-3f);
    // The steps now add up to 0.99, just short of the callback at 1.0; the next 0.05 crosses it.
    StepSeconds(0.49f);
    EXPECT_TRUE(events.empty());
    StepSeconds(0.05f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "callback");
    EXPECT_EQ(events[1].first, "complete");
    EXPECT_EQ(events[0].second, events[1].second);
    EXPECT_FALSE(s.IsActive()) << "auto-killed after completing";
}

TEST_F(TweenTest, DelayedCallDefaultsToRealTime) {
    int calls = 0;
    DelayedCall(1.0f, [&] { ++calls; });
    E().GetClock().SetTimeScale(0.0f);
    StepSeconds(0.98f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float a = 0, b = 0;
    int completes = 0;
    Tween ta = To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween tb = To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    Step(6);
    // Without completing, the value stays where it was and OnComplete is not called. With
    // completing, b jumps to its end value and its callback accounts for the single count.
    ta.Kill(false);
    tb.Kill(true);
    EXPECT_LT(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(ta.IsActive());
    ta.SetDelay(3.0f);  // inert on a dead handle
    Step();
    EXPECT_EQ(E().GetSubsystem<engine::TweenManager>().ActiveCount(), 0u);
}

TEST_F(TweenTest, DiesWithItsTarget) {
    GameObject* o = GameObject::Create("o");
    // No target is set by hand: DoMove itself has to tie the tween to the object behind the
    // transform.
    Tween t = DoMove(o->GetTransform(), {5, 0, 0}, 1.0f);
    Destroy(o);
    Step(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float r = 0, y = 0;
    To([&] { return r; }, [&](float x) { r = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    To([&] { return y; }, [&](float x) { y = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 0.75 is one and a half loops of 0.5. Restart is halfway up again and Yoyo halfway back down,
    // so both read 0.5; only the end tells them apart, at 1 and 0.
    StepSeconds(0.75f);
    EXPECT_NEAR(r, 0.5f, 1e-3f);
    EXPECT_NEAR(y, 0.5f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(TweenTest, ShakeEndsWhereItStarted) {
    Transform& t = GameObject::Create("t")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    DoShakePosition(t, 0.5f, glm::vec3(0.3f));
    StepSeconds(0.25f);
    EXPECT_GT(glm::length(t.LocalPosition() - glm::vec3(1, 2, 3)), 0.0f);
    StepSeconds(0.3f);
    EXPECT_NEAR(glm::length(t.LocalPosition() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeAlongOneAxisWithoutRandomnessStillShakes) {
    // A refusal shake of a button: horizontal only, no randomness.
    Transform& t = GameObject::Create("t")->GetTransform();
    float widest = 0.0f, offAxis = 0.0f;
    DoShakePosition(t, 0.2f, glm::vec3(50, 0, 0), 50, 0.0f, true);
    // A shake swings through zero, so one sample could miss it. Keeping the widest value over the
    // frames finds the swing, and the last frame must be back at rest.
    for (int i = 0; i < 12; ++i) {
        Step();
        widest = std::max(widest, std::abs(t.LocalPosition().x));
        offAxis = std::max({offAxis, std::abs(t.LocalPosition().y), std::abs(t.LocalPosition().z)});
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_EQ(offAxis, 0.0f);
    EXPECT_NEAR(t.LocalPosition().x, 0.0f, 1e-4f);
}

namespace {
class Swatch : public Component {
public:
    // Static, so the count can still be read after the components are destroyed. It is shared and
    // not reset, so tests compare it with an earlier reading.
    static inline int writes = 0;
    Color color;
    Color GetColor() const { return color; }
    void SetColor(const Color& c) {
        color = c;
        ++writes;
    }
};
}  // namespace

TEST_F(TweenTest, CallbackMayKillItsOwnTween) {
    enum class Hook { Begin, Apply, Start, Update, Complete, Rehook };
    enum class How { Handle, Target, All };
    struct Case {
        Hook hook;
        How how;
    };
    const Case cases[] = {{Hook::Begin, How::All},     {Hook::Apply, How::Handle}, {Hook::Start, How::Target},
                          {Hook::Update, How::Handle}, {Hook::Complete, How::All}, {Hook::Complete, How::Target},
                          {Hook::Rehook, How::Handle}};
    // Static locals need no capture, so the callback reaches the handle even though it is assigned
    // only after the closure has been built.
    static Tween current;
    static const Object* target;
    target = GameObject::Create("owner");
    for (const Case& c : cases) {
        // The trace packs both enums into one number: 41 is Hook::Complete with How::Target.
        SCOPED_TRACE(static_cast<int>(c.hook) * 10 + static_cast<int>(c.how));
        static int releasedWhileRunning;
        releasedWhileRunning = -1;
        auto body = [probe = ClosureProbe::Make(), how = c.how, rehook = c.hook == Hook::Rehook] {
            if (rehook) current.OnUpdate(nullptr);  // drops this very closure
            else if (how == How::Handle) current.Kill();
            else if (how == How::Target) Engine::Current().GetSubsystem<engine::TweenManager>().KillByTarget(target);
            else Engine::Current().GetSubsystem<engine::TweenManager>().KillAll();
            // Still 0 here means that the running closure survived the kill or the dropped
            // callback. Both names are static, so this line reads no capture and works even if the
            // closure were already gone. The -1 set earlier marks a closure that did not run.
            releasedWhileRunning = ClosureProbe::released;
        };
        switch (c.hook) {
            case Hook::Begin: current = Progress(nullptr, 0.1f, std::move(body)); break;
            case Hook::Apply: current = Progress([body = std::move(body)](float) { body(); }, 0.1f); break;
            case Hook::Start: current = Progress(nullptr, 0.1f).OnStart(std::move(body)); break;
            case Hook::Update:
            case Hook::Rehook: current = Progress(nullptr, 0.1f).OnUpdate(std::move(body)); break;
            case Hook::Complete: current = Progress(nullptr, 0.02f).OnComplete(std::move(body)); break;
        }
        current.SetTarget(target);
        Step(3);
        EXPECT_EQ(releasedWhileRunning, 0) << "the running closure was destroyed under itself";
        EXPECT_EQ(ClosureProbe::released, 1) << "released once it returned";
        // After Rehook only the callback is gone, so the tween itself is ended here before the
        // next case.
        current.Kill();
    }
}

TEST_F(TweenTest, ColourTweensLeaveADestroyedTargetAlone) {
    GameObject* inSequence = GameObject::Create("in-sequence");
    GameObject* loose = GameObject::Create("loose");
    bool childKilled = false;
    Sequence s = NewSequence();
    s.Append(DoFade(*inSequence->AddComponent<Swatch>(), 0.0f, 1.0f).OnKill([&] { childKilled = true; }));
    // Leaves the sequence with time to run after the fade, so it can be expected to stay active
    // once its only tween is killed.
    s.AppendInterval(1.0f);
    Tween colour = DoColor(*loose->AddComponent<Swatch>(), Color::Black(), 1.0f);
    Step(2);
    Destroy(inSequence);
    Destroy(loose);
    Step();  // both go at the end of this frame
    const int writes = Swatch::writes;
    // Completing would normally write the final colour. The tween has to notice the dead target
    // itself, because this call does not wait for the manager's next step.
    colour.Complete();  // driven by hand before the manager drops it
    Step(2);
    EXPECT_EQ(Swatch::writes, writes);
    EXPECT_TRUE(childKilled) << "a sequence kills a child whose target is gone";
    EXPECT_TRUE(s.IsActive()) << "the sequence itself carries on";
}
