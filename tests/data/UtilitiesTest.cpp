/*
 * Tests the shared game helpers in Tamsk::Utilities. The tutorial and inventory predicates combine
 * the saved level, a preference, the registered tutorial settings and a map-state hook, so those
 * tests set up the inputs and ask again after each change. The remaining tests cover cached waits,
 * vector rotation, random draws, turning and the upgrade pop; the last two advance over frames, so
 * the fixture has to step the clock for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "data/PlayerSave.h"
#include "data/TutorialSettings.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "support/GameTestWorld.h"

using Tamsk::Utilities;

namespace {

class UtilitiesTest : public testing_support::GameTestWorld {
protected:
    // The hook is set through a static function and would outlive the fixture, so it is emptied
    // here to keep one test's map from reaching the next.
    void TearDown() override {
        Utilities::SetMapStateHook({});
        GameTestWorld::TearDown();
    }
    // Registers a settings asset and hands its ownership to the registry. Until a test calls this,
    // the fixture adds no settings.
    void SkipTutorial(bool skip) {
        auto settings = std::make_unique<TutorialSettings>();
        settings->skipTutorial = skip;
        E().GetSubsystem<engine::AssetRegistry>().Add(std::move(settings));
    }
};

}  // namespace

TEST_F(UtilitiesTest, TutorialPredicatesByLevel) {
    // The two predicates differ only at levels 2 and 3. At level 3 the basic one is false, while
    // the second is false with rebuild_tutorial at 0 and true with it at 1.
    for (int level = 0; level < 8; ++level) {
        PlayerSave::SetCurrentGameLevel(level);
        EXPECT_EQ(Utilities::IsPassBasicTutorial(), level >= 4) << level;
        engine::Prefs::SetInt("rebuild_tutorial", 0);
        EXPECT_EQ(Utilities::IsPassLevelTutAndRebuildTut(), level >= 4) << level;
        engine::Prefs::SetInt("rebuild_tutorial", 1);
        EXPECT_EQ(Utilities::IsPassLevelTutAndRebuildTut(), level >= 2) << level;
    }
    // Level 0 is below both thresholds, so the skip setting alone must make the predicates true.
    PlayerSave::SetCurrentGameLevel(0);
    SkipTutorial(true);
    EXPECT_TRUE(Utilities::IsPassBasicTutorial());
    EXPECT_TRUE(Utilities::IsPassLevelTutAndRebuildTut());
}

TEST_F(UtilitiesTest, InventoryButtonFollowsTheMap) {
    EXPECT_FALSE(Utilities::IsInventoryBtnActive()) << "no map: first environment, third room closed";
    struct Case {
        int id;
        bool thirdRoom;
        bool expected;
    };
    // The third room matters only for environment 0; 1 and 2 show the button even while it is
    // closed.
    for (const Case c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}, Case{2, false, true}}) {
        // The case is captured by value because the stored hook outlives this iteration.
        Utilities::SetMapStateHook([c] { return std::optional<Utilities::MapState>({c.id, c.thirdRoom}); });
        EXPECT_EQ(Utilities::IsInventoryBtnActive(), c.expected) << c.id << " " << c.thirdRoom;
    }
    // The one state that gave false above, so the true result comes from skipping the tutorial.
    Utilities::SetMapStateHook([] { return std::optional<Utilities::MapState>({0, false}); });
    SkipTutorial(true);
    EXPECT_TRUE(Utilities::IsInventoryBtnActive());
}

TEST_F(UtilitiesTest, SharedWaitsRotationAndDraws) {
    const engine::WaitForSeconds& half = Utilities::GetWfs(0.5f);
    EXPECT_EQ(&half, &Utilities::GetWfs(0.5f)) << "the same wait object for the same duration";
    EXPECT_NE(&half, &Utilities::GetWfs(0.25f));
    // Read after another duration was requested, so the earlier reference must stay valid as the
    // cache grows.
    EXPECT_FLOAT_EQ(half.seconds, 0.5f);

    // Angles are in degrees and positive ones turn counterclockwise, from x towards y.
    const glm::vec2 turned = Utilities::Rotate({1.0f, 0.0f}, 90.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const glm::vec2 back = Utilities::Rotate({0.0f, 2.0f}, -90.0f);
    EXPECT_NEAR(back.x, 2.0f, 1e-6f);

    const std::vector<int> list{10, 20, 30, 40};
    std::set<int> drawn;
    // The second argument is the first index that may be drawn, so 2 leaves 30 and 40. With 200
    // draws, missing either one is practically impossible.
    for (int i = 0; i < 200; ++i) drawn.insert(Utilities::Rand(list, 2));
    EXPECT_EQ(drawn, (std::set<int>{30, 40}));
    engine::Log::Capture log;
    // A start index equal to the size leaves an empty range, which logs an error and returns a
    // zero value instead of reading past the end.
    EXPECT_EQ(Utilities::Rand(list, 4), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nothing to draw"));
}

TEST_F(UtilitiesTest, LookAtDirectionTurnsPartOfTheWay) {
    engine::GameObject* o = engine::GameObject::Create("turner");
    engine::Transform& t = o->GetTransform();
    Step();  // one frame of 1/60 s sets the frame time
    // Speed 10 at 1/60 s: a sixth of the way from forward (z) to right (x), height ignored.
    Utilities::LookAtDirection(t, {1.0f, 5.0f, 0.0f}, 10.0f, true);
    const glm::vec3 f = t.Forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    // Measured from forward towards right. A sixth of 90 degrees is 15, and the bounds leave room
    // for the way the rotation is interpolated.
    const float angle = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_GT(angle, 10.0f);
    EXPECT_LT(angle, 20.0f);
    // A factor of 1 or more lands on the target; a zero direction leaves the rotation alone.
    Utilities::LookAtDirection(t, {1.0f, 0.0f, 0.0f}, 1000.0f, false);
    // 1000 / 60 is about 16.7, which has to be limited to 1 or the turn would overshoot.
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
    // With height ignored, a purely vertical direction becomes zero and offers nothing to face.
    Utilities::LookAtDirection(t, {0.0f, 3.0f, 0.0f}, 10.0f, true);
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
}

TEST_F(UtilitiesTest, UpgradeFeedbackShrinksActsAndGrowsBack) {
    engine::GameObject* o = engine::GameObject::Create("barrier skin");
    engine::Transform& t = o->GetTransform();
    // A value the pop does not reach, so it shows that the action has not run yet.
    float scaleAtAction = -1.0f;
    Utilities::UpgradeFeedback(t, [&] { scaleAtAction = t.LocalScale().x; });
    StepSeconds(0.1f);
    EXPECT_GT(t.LocalScale().x, 0.0f);
    EXPECT_LT(t.LocalScale().x, 1.0f);
    EXPECT_EQ(scaleAtAction, -1.0f);
    // 0.25 s in total: the shrink has ended, the action has run and the object is about to grow
    // back, which is complete by 0.5 s.
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(scaleAtAction, 0.0f) << "the action runs while the object is shrunk";
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);

    // Without an action it still pops.
    Utilities::UpgradeFeedback(t, nullptr);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
}
