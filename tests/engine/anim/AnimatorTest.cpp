/*
 * Tests the Animator, which runs layered state machines described by an AnimatorController that
 * several animators can share. A test builds a controller, attaches it through Make, sets
 * parameters and steps frames, since conditions are acted on during a step, whereas Play switches
 * at once. Results are read in three ways: the current state, the events caught by the EventProbe
 * on the same object, and the journal of state entries and exits. The journal is global and is
 * cleared before each test.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records the events its object's animator delivers, with the state time at delivery.
class EventProbe : public Component, public IAnimationEventReceiver {
public:
    struct Hit {
        std::string name;
        float normalized;
    };
    std::vector<Hit> hits;
    // The time is read from layer 0 whichever layer sent the event, so it describes the event only
    // when that came from the base layer. The object must also carry an Animator.
    void OnAnimationEvent(const AnimationEvent& e) override {
        hits.push_back({std::string(e.name),
                        GetGameObject().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime});
    }
};

// Global because the animators create the behaviours themselves, leaving the test no instance to
// ask.
std::vector<std::string> journal;

// Writes "j>Walk#1" on entry and "j<Walk" on exit. The number counts the entries seen by this
// instance, and each state's AddBehaviour yields a separate one, so Walk can reach #2 while Dead
// is still at #1.
class Journal : public StateMachineBehaviour {
public:
    explicit Journal(std::string name) : tag(std::move(name)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        ++enters;
        journal.push_back(tag + ">" + std::string(s.name) + "#" + std::to_string(enters));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        journal.push_back(tag + "<" + std::string(s.name));
    }
    std::string tag;
    int enters = 0;  // per animator: each one makes its own instance
};

// A zombie-like machine: walk, attack with a hit frame, death from any state.
std::shared_ptr<AnimatorController> ZombieController() {
    auto c = std::make_shared<AnimatorController>("Zombie");
    // RunSpeed needs its default of 1, because Walk is multiplied by it and would stand still at
    // 0.
    c->AddTrigger("Attack").AddTrigger("Dead").AddFloat("RunSpeed", 1.0f).AddBool("Angry");
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("Walk", 1.0f).SetLoop().SetSpeedParameter("RunSpeed").AddBehaviour<Journal>("j");
    // Event times are fractions of the clip: 0.5 of 0.5 s puts the hit at 0.25 s.
    base.AddState("Attack", 0.5f).AddEvent(0.5f, "DoAttack").AddBehaviour<Journal>("j");
    base.AddState("Dead", 1.0f).AddBehaviour<Journal>("j");
    base.AddState("Roar", 1.0f).SetLoop();
    base.AddTransition("Walk", "Attack").If("Attack");
    // There is no condition here, so the attack returns to Walk by itself once it has played
    // through.
    base.AddTransition("Attack", "Walk").ExitTime(1.0f);
    base.AddTransition("Walk", "Roar").If("Angry");
    // Both parts must hold together: Angry is off and the loop is just passing its halfway point.
    base.AddTransition("Roar", "Walk").IfNot("Angry").ExitTime(0.5f);
    base.AddAnyStateTransition("Dead").If("Dead");
    // Starts at weight 0, which keeps the layer's events silent until a test raises it.
    AnimatorLayerDesc& hit = c->AddLayer("Hit", 0.0f);
    hit.AddState("Flash", 1.0f).SetLoop().AddEvent(0.1f, "Flash");
    return c;
}

class AnimatorTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        journal.clear();
    }
    // Animators made from the same controller pointer share its description but keep their own
    // state and parameters. The probe goes on the same object because events are delivered to its
    // components.
    Animator* Make(const char* name, std::shared_ptr<AnimatorController> c) {
        GameObject* o = GameObject::Create(name);
        auto* a = o->AddComponent<Animator>();
        a->SetController(std::move(c));
        o->AddComponent<EventProbe>();
        return a;
    }
    static EventProbe& Probe(Animator* a) { return *a->GetGameObject().GetComponent<EventProbe>(); }
    static std::string State(Animator* a) { return std::string(a->GetCurrentAnimatorStateInfo(0).name); }
};

}  // namespace

TEST_F(AnimatorTest, EventFiresAtItsNormalisedTimeOnGameTimeAndStallsWhilePaused) {
    auto c = std::make_shared<AnimatorController>("Loop");
    c->AddLayer("Base").AddState("Idle", 1.0f).SetLoop().AddEvent(0.31f, "Tick");
    Animator* game = Make("game", c);
    Animator* real = Make("real", c);
    real->updateMode = AnimatorUpdateMode::UnscaledTime;

    Step(18);  // 0.30 s
    EXPECT_TRUE(Probe(game).hits.empty());
    Step(1);  // 0.3167 s: the step that passes 0.31
    ASSERT_EQ(Probe(game).hits.size(), 1u);
    EXPECT_EQ(Probe(game).hits[0].name, "Tick");
    // Events are delivered after the time has advanced, so the probe sees a time up to one frame
    // past the event, not the event's own time.
    EXPECT_GE(Probe(game).hits[0].normalized, 0.31f);
    EXPECT_LT(Probe(game).hits[0].normalized, 0.31f + 1.0f / 60.0f);

    E().GetClock().SetTimeScale(0.0f);
    const float frozenAt = game->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The real-time animator has now run 139 frames, 139 / 60 = 2.317 s, just past its third
    // event.
    Step(120);
    EXPECT_EQ(Probe(game).hits.size(), 1u) << "no game time, no event";
    EXPECT_FLOAT_EQ(game->GetCurrentAnimatorStateInfo(0).normalizedTime, frozenAt);
    EXPECT_EQ(Probe(real).hits.size(), 3u) << "the real-time animator loops on: 0.31, 1.31 and 2.31";

    E().GetClock().SetTimeScale(1.0f);
    // Game time goes on from 0.317 and reaches 1.317, just past the event at 1.31.
    Step(60);
    EXPECT_EQ(Probe(game).hits.size(), 2u) << "the next loop's event once time runs again";
}

TEST_F(AnimatorTest, TransitionsConsumeTriggersAndReturnAfterExitTime) {
    Animator* a = Make("zombie", ZombieController());
    Step();
    EXPECT_EQ(State(a), "Walk");

    // Setting a trigger only raises it; the state changes in the next step.
    a->SetTrigger("Attack");
    EXPECT_TRUE(a->GetBool("Attack"));
    Step();
    EXPECT_EQ(State(a), "Attack");
    EXPECT_FALSE(a->GetBool("Attack")) << "the transition consumed its trigger";

    // Attack lasts 0.5 s; its hit frame is at half of it.
    StepSeconds(0.2f);
    EXPECT_TRUE(Probe(a).hits.empty());
    // 0.3 s into the attack, past the hit at 0.25 s.
    StepSeconds(0.1f);
    ASSERT_EQ(Probe(a).hits.size(), 1u);
    EXPECT_EQ(Probe(a).hits[0].name, "DoAttack");
    // 0.55 s in total, past the end of the 0.5 s clip.
    StepSeconds(0.25f);
    EXPECT_EQ(State(a), "Walk") << "back once the clip ended";
    EXPECT_EQ(Probe(a).hits.size(), 1u) << "a non-looping state fires its events once";

    a->SetTrigger("Dead");
    Step();
    EXPECT_EQ(State(a), "Dead");
    // Raised while already in Dead. The journal must not gain another exit and entry, or death
    // would restart.
    a->SetTrigger("Dead");
    Step(3);
    EXPECT_EQ(journal.back(), "j>Dead#1") << "an any-state transition does not re-enter its own state";
    // The exit of the old state is recorded before the entry of the new one.
    EXPECT_EQ(journal, (std::vector<std::string>{"j>Walk#1", "j<Walk", "j>Attack#1", "j<Attack", "j>Walk#2", "j<Walk",
                                                 "j>Dead#1"}));
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTheState) {
    Animator* a = Make("runner", ZombieController());
    a->SetFloat("RunSpeed", 2.0f);
    a->speed = 0.5f;
    // The two factors multiply: 2.0 * 0.5 = 1, so half a second covers half of the 1 s clip.
    StepSeconds(0.5f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.speed, 1.0f);
    // A factor of 0 cancels the other one, so time stops where it was.
    a->SetFloat("RunSpeed", 0.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f) << "speed 0 holds the pose";
}

TEST_F(AnimatorTest, ExitTimeInsideALoopWaitsForTheLoopToPassIt) {
    Animator* a = Make("roarer", ZombieController());
    a->SetBool("Angry", true);
    Step();
    ASSERT_EQ(State(a), "Roar");
    // Roar is a 1 s loop, so this is also 0.7 in normalised time.
    StepSeconds(0.7f);  // past 0.5 of the first loop
    a->SetBool("Angry", false);
    Step();
    EXPECT_EQ(State(a), "Roar") << "0.5 was passed before the condition held";
    // Time goes from about 0.717 to 1.517, passing the exit point of the second loop by one frame.
    StepSeconds(0.8f);  // through 1.5
    EXPECT_EQ(State(a), "Walk");
}

TEST_F(AnimatorTest, BehavioursArePerAnimatorAndReenablingStartsFresh) {
    auto c = ZombieController();
    Animator* first = Make("first", c);
    Animator* second = Make("second", c);
    Step();
    // Only the first animator gets the trigger; the second must stay in Walk although both use one
    // controller.
    first->SetTrigger("Dead");
    Step();
    EXPECT_EQ(State(first), "Dead");
    EXPECT_EQ(State(second), "Walk");

    // Parameters set before the first enable survive it; a later re-enable resets everything.
    first->SetFloat("RunSpeed", 3.0f);
    first->GetGameObject().SetActive(false);
    first->GetGameObject().SetActive(true);
    EXPECT_EQ(State(first), "Walk");
    // The 3.0 set above is gone and the controller's default is back.
    EXPECT_FLOAT_EQ(first->GetFloat("RunSpeed"), 1.0f);
    Step();
    EXPECT_EQ(journal.back(), "j>Walk#2") << "the default state is entered again, by the same behaviour instance";

    GameObject* built = GameObject::Create("built");
    // Deactivated before the animator is added, so the controller and the parameter are both in
    // place when it is enabled for the first time.
    built->SetActive(false);
    auto* late = built->AddComponent<Animator>();
    late->SetController(c);
    late->SetFloat("RunSpeed", 2.0f);
    built->SetActive(true);
    EXPECT_FLOAT_EQ(late->GetFloat("RunSpeed"), 2.0f);
}

TEST_F(AnimatorTest, LayerWeightGatesTheLayersEventsAndPlaySwitchesAtOnce) {
    Animator* a = Make("player", ZombieController());
    const int hit = a->GetLayerIndex("Hit");
    ASSERT_EQ(hit, 1);
    // Walk has no events of its own, so a hit here could come only from the silent layer.
    StepSeconds(0.5f);
    EXPECT_TRUE(Probe(a).hits.empty()) << "a layer at weight 0 is silent";
    a->SetLayerWeight(hit, 1.0f);
    // One second is a full loop of Flash, so its event is passed once, wherever the loop stood
    // when the weight was raised.
    StepSeconds(1.0f);
    ASSERT_EQ(Probe(a).hits.size(), 1u);
    EXPECT_EQ(Probe(a).hits[0].name, "Flash");

    EXPECT_TRUE(a->Play("Dead"));
    // Checked without a step in between, which is what sets Play apart from a transition.
    EXPECT_EQ(State(a), "Dead");
    EXPECT_FALSE(a->Play("Fly"));
    EXPECT_TRUE(a->CrossFade("Walk", 0.25f, 0));
    EXPECT_TRUE(a->IsInTransition(0));
    AnimatorStateInfo previous;
    float blend = 0;
    // The state being left can be queried while the fade runs; the call fills both output
    // arguments.
    ASSERT_TRUE(a->GetPreviousAnimatorStateInfo(0, previous, blend));
    EXPECT_EQ(previous.name, "Dead");
    StepSeconds(0.3f);
    EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(AnimatorTest, BrokenDescriptionsAreLoggedAndTheRestPlays) {
    // Opened before the controller is built, so messages from building and from attaching are both
    // counted.
    Log::Capture log;
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddTrigger("Go").AddFloat("Speed");
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("A", 1.0f).SetLoop();
    base.AddState("B", 0.0f);
    // This transition and the next two each cause one error: an unknown target state, an unknown
    // parameter, and a plain If on a float. The fourth is sound and must still work.
    base.AddTransition("A", "Nowhere").If("Go");
    base.AddTransition("A", "B").If("Missing");
    base.AddTransition("A", "B").If("Speed");
    base.AddTransition("A", "B").If("Go");
    Animator* a = Make("broken", c);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'B' has no clip length"));

    a->SetBool("Go", true);  // wrong kind: refused
    a->SetFloat("Nope", 1.0f);
    // The missing clip length, the refused SetBool and the unknown parameter make three.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    a->SetTrigger("Go");
    Step();
    EXPECT_EQ(State(a), "B");
}

TEST_F(AnimatorTest, EditsOfTheSharedControllerReachAnimatorsAlreadyPlayingIt) {
    auto c = std::make_shared<AnimatorController>("Grown");
    c->AddFloat("RunSpeed", 1.0f);
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("Walk", 1.0f).SetLoop().SetSpeedParameter("RunSpeed");
    Animator* a = Make("grown", c);
    // Set before the edits to show that adding parameters does not reset it to the default of 1.
    a->SetFloat("RunSpeed", 2.0f);
    Step();

    // A second builder pass: a parameter, a state with a behaviour and events, a transition, a layer.
    c->AddTrigger("Attack");
    // Attack is appended after Walk, hence index 1 in the callback. The callback runs at 0.25 s
    // and the event it adds is due at 0.375 s, still ahead in the same pass. Because base is used
    // after another layer is added, the controller must keep existing layer descriptions in place.
    base.AddState("Attack", 0.5f).AddBehaviour<Journal>("j").AddCallback(0.5f, [&base](Animator&) {
        base.states[1].AddEvent(0.75f, "Late");  // an edit from inside the walk over these very events
    });
    base.AddTransition("Walk", "Attack").If("Attack");
    c->AddLayer("Hit").AddState("Flash", 1.0f).SetLoop();
    a->SetTrigger("Attack");
    // The trigger was declared after the controller was attached, yet it is accepted before the
    // next step.
    EXPECT_TRUE(a->GetBool("Attack"));
    EXPECT_FLOAT_EQ(a->GetFloat("RunSpeed"), 2.0f) << "values are kept by name";
    EXPECT_EQ(State(a), "Walk") << "the layer goes on with what it was doing";
    EXPECT_EQ(a->LayerCount(), 2);

    Step();
    EXPECT_EQ(State(a), "Attack");
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "j>Attack#1") << "the new state has its behaviour";
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Flash") << "the new layer starts in its default state";
    StepSeconds(0.5f);
    // Only the added event arrives, since a callback is not passed on to the event receivers.
    ASSERT_EQ(Probe(a).hits.size(), 1u);
    EXPECT_EQ(Probe(a).hits[0].name, "Late") << "the event added by the callback plays from the next step";
}
