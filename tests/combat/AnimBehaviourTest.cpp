/*
 * Runs small animator controllers through stepped frames and checks what the behaviours attached
 * to their states do on entry and exit. A test builds a controller, hands it to Play, sets a
 * trigger, bool or float, and steps the world so that the transition is taken before anything is
 * read. The results come back through the animator itself: a parameter, its transform,
 * applyRootMotion or the name of the current state. The rounding test calls a static function and
 * needs no world, and the last test takes the player's real controller instead of a built one.
 */
#include <set>

#include "CombatWorld.h"
#include "combat/ActiveRootMotion.h"
#include "combat/FixedAnimationLength.h"
#include "combat/PlayerAnim.h"
#include "combat/RandomAnimValue.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class AnimBehaviourTest : public CombatWorld {
protected:
    // The animator gets an object of its own under parent, so a test can tell the model's local
    // offset from the position of what carries it.
    Animator* Play(std::shared_ptr<AnimatorController> c, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create("model", parent);
        auto* a = o->AddComponent<Animator>();
        a->SetController(std::move(c));
        return a;
    }
};

}  // namespace

TEST(RandomAnimValueRounding, HalvesGoToTheEvenNeighbour) {
    // 2.5 and 0.5 are exact ties in float: std::round would give 3 and 1, where 2 and 0 are
    // expected. 1.49 and 1.51 lie just beside a tie and go to the nearest number.
    const struct {
        float in, out;
    } cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {0.5f, 0.0f}, {-1.5f, -2.0f}, {1.49f, 1.0f}, {1.51f, 2.0f}, {4.0f, 4.0f}};
    for (const auto& c : cases) EXPECT_EQ(RandomAnimValue::RoundHalfToEven(c.in), c.out) << c.in;
}

TEST_F(AnimBehaviourTest, RandomValuesAreDrawnOnEachEntryOrOnlyOnce) {
    for (bool once : {false, true}) {
        auto c = std::make_shared<AnimatorController>("idle");
        c->AddFloat("Variant", -1.0f).AddTrigger("Next");
        AnimatorLayerDesc& base = c->AddLayer("Base");
        // The flag is captured by value, so the factory does not depend on the loop variable still
        // being there when it runs.
        base.AddState("Idle", 1.0f).AddBehaviour([once] {
            auto b = std::make_unique<RandomAnimValue>();
            b->animParameterName = "Variant";
            b->lowerValue = 0.0f;
            b->higherValue = 3.0f;
            b->playOnce = once;
            return std::unique_ptr<StateMachineBehaviour>(std::move(b));
        });
        // Idle is the sole state, so a new entry needs a transition that may lead back into the
        // state it starts from.
        base.AddAnyStateTransition("Idle").If("Next").ToSelf();
        Animator* a = Play(c);
        std::set<float> seen;
        for (int i = 0; i < 40; ++i) {
            // -1 lies outside the range 0 to 3 and marks "not drawn". Without this reset a value
            // left from an earlier entry would pass for a new draw.
            a->SetFloat("Variant", -1.0f);
            a->SetTrigger("Next");
            Step();
            seen.insert(a->GetFloat("Variant"));
        }
        for (float v : seen) {
            if (v == -1.0f) continue;
            EXPECT_EQ(v, std::round(v)) << "whole numbers";
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 3.0f);
        }
        if (once) {
            EXPECT_TRUE(seen.count(-1.0f)) << "not drawn again after the first entry";
        } else {
            // Four results are possible, 0 to 3. Asking for three in 40 draws rules out a repeated
            // value without depending on all four turning up.
            EXPECT_GE(seen.size(), 3u) << "a new draw on every entry";
            EXPECT_FALSE(seen.count(-1.0f));
        }
    }
}

TEST_F(AnimBehaviourTest, AFixedLengthStatePlaysInItsFixedTime) {
    auto c = std::make_shared<AnimatorController>("shoot");
    c->AddFloat("ShootSpeed", 1.0f).AddTrigger("Shoot");
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("Aim", 1.0f).SetLoop();
    // The behaviour and the state's speed meet in the ShootSpeed parameter: the one writes it, the
    // other plays at it. Both names must match.
    base.AddState("Shoot", 0.8f).SetSpeedParameter("ShootSpeed").AddBehaviour([] {
        auto b = std::make_unique<FixedAnimationLength>();
        b->fixedTime = 0.2f;
        b->speedMultiParaName = "ShootSpeed";
        return std::unique_ptr<StateMachineBehaviour>(std::move(b));
    });
    base.AddTransition("Aim", "Shoot").If("Shoot");
    // Leaving at the end of the clip makes the return to Aim a measure of how long the clip really
    // took.
    base.AddTransition("Shoot", "Aim").ExitTime(1.0f);
    Animator* a = Play(c);
    Step();
    a->SetTrigger("Shoot");
    Step();
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    EXPECT_FLOAT_EQ(a->GetFloat("ShootSpeed"), 4.0f) << "0.8 s of clip in 0.2 s";
    // 0.25 s is past the fixed 0.2 s but well short of the clip's own 0.8 s, so an unscaled clip
    // would still be in Shoot here.
    StepSeconds(0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Aim")) << "done within its fixed time";
}

TEST_F(AnimBehaviourTest, RootMotionStatesResetThePoseAndSwitchRootMotion) {
    auto c = std::make_shared<AnimatorController>("teleport");
    c->AddBool("In");
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("Idle", 1.0f).SetLoop().AddBehaviour([] {
        auto b = std::make_unique<ActiveRootMotion>();
        b->isActive = false;
        b->resetOnStart = false;
        return std::unique_ptr<StateMachineBehaviour>(std::move(b));
    });
    // isActive and resetOnStart keep their defaults here; the checks below expect both to be in
    // effect on entry.
    base.AddState("Teleport", 1.0f).SetLoop().AddBehaviour([] {
        auto b = std::make_unique<ActiveRootMotion>();
        b->resetOnExit = true;
        return std::unique_ptr<StateMachineBehaviour>(std::move(b));
    });
    base.AddTransition("Idle", "Teleport").If("In");
    base.AddTransition("Teleport", "Idle").IfNot("In");
    GameObject* player = GameObject::Create("Player");
    player->GetTransform().SetPosition({2, 0, 2});
    Animator* a = Play(c, &player->GetTransform());
    // The offset makes a reset visible: the model stands at (2.5, 0, 2) until it is put back on
    // its parent at (2, 0, 2).
    a->GetTransform().SetLocalPosition({0.5f, 0, 0});
    Step();
    EXPECT_FALSE(a->applyRootMotion);
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.5f, 0, 0)) << "Idle does not reset";
    a->SetBool("In", true);
    Step();
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(2, 0, 2)) << "back on its parent";
    a->GetTransform().SetLocalPosition({0, 0, 3});  // root motion carried it
    a->SetBool("In", false);
    Step();
    // Idle is set not to reset on entry, so the return to the parent has to come from Teleport's
    // resetOnExit.
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(2, 0, 2)) << "reset on leaving";
    EXPECT_FALSE(a->applyRootMotion);
}

TEST_F(AnimBehaviourTest, ThePlayersControllerHasEveryParameterAndTheHitLayerAtIndexOne) {
    Animator* a = Play(PlayerAnim::BuildController());
    Step();
    for (int id : {PlayerAnim::SPEED, PlayerAnim::RUN_SPEED, PlayerAnim::SHOOT, PlayerAnim::DEATH, PlayerAnim::REVIVE,
                   PlayerAnim::INPUT_X, PlayerAnim::INPUT_Y, PlayerAnim::EXIT_TELEPORT})
        EXPECT_TRUE(a->HasParameter(id)) << id;
    EXPECT_EQ(a->GetLayerIndex("Hit"), PlayerAnim::HIT_LAYER);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(PlayerAnim::HIT_LAYER), 0.0f);

    a->SetFloat(PlayerAnim::SPEED, 2.0f);
    Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    a->SetTrigger(PlayerAnim::DEATH);
    Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    a->SetTrigger(PlayerAnim::REVIVE);
    // Speed goes back to 0 along with the revive; at 2 the base layer would have reason to go on
    // to Run instead of resting in Idle.
    a->SetFloat(PlayerAnim::SPEED, 0.0f);
    StepSeconds(1.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "revived, then standing";
    a->SetTrigger(PlayerAnim::SHOOT);
    Step();
    // The shot plays on layer 2, apart from the base layer whose states were checked above.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(2).IsName("Shoot"));
    EXPECT_GT(a->GetFloat("ShootSpeed"), 1.0f);
}
