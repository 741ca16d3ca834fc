/*
 * Runs the gameplay driver in a small registered scene and checks its start, pause and replay
 * through a log of calls. The fixture loads the scene and steps one frame, and by then the
 * recording gameplay and the driver's done event have written to the log. Later events reach the
 * same log over the observer bus, so counting entries shows which listeners are still attached.
 */
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPExecutor.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {

// The scene builder is a plain function and cannot capture the fixture, so it and the gameplay
// reach the log through this pointer. It must be set before the scene loads and stay valid while
// listeners can fire.
std::vector<std::string>* calls = nullptr;

class RecordingGameplay : public GPBase {
public:
    void OnInitializationGame() override {
        calls->push_back("init");
        Observer::Instance().AddObserver(EventID::EndGameLevel,
                                         CallbackObserverVoid::Bind(this, &RecordingGameplay::OnLevelEnd));
    }
    void CheckGameLogic() override { ++logicFrames; }
    void OnLevelEnd() { calls->push_back("end heard"); }
    int logicFrames = 0;
};

void BuildLevel(Scene& scene) {
    GameObject* root = scene.CreateGameObject("Gameplay");
    auto* gameplay = root->AddComponent<RecordingGameplay>();
    auto* driver = root->AddComponent<GPExecutor>();
    driver->gameplay = gameplay;
    driver->onInitializationDone.AddListener([] { calls->push_back("done"); });
}

class GPExecutorTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        calls = &seen;
        E().Scenes().Register("Level", BuildLevel);
        E().Scenes().LoadSceneNow("Level");
        Step();
    }
    void TearDown() override {
        calls = nullptr;
        GameTestWorld::TearDown();
    }
    GPExecutor& Driver() { return *GPExecutor::Instance(); }
    // The cast holds because BuildLevel puts a RecordingGameplay, and nothing else, in the
    // driver's slot.
    RecordingGameplay& Gameplay() { return *static_cast<RecordingGameplay*>(Driver().gameplay.Get()); }
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(GPExecutorTest, StartInitialisesOnceAndLogicRunsEveryFrameEvenPaused) {
    EXPECT_EQ(seen, (std::vector<std::string>{"init", "done"}));
    Driver().PauseGame();
    EXPECT_TRUE(Driver().IsPause);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const int before = Gameplay().logicFrames;
    // The time scale is zero here, yet three steps must add exactly three logic calls.
    Step(3);
    EXPECT_EQ(Gameplay().logicFrames, before + 3);
    Driver().PauseGame();
    Driver().ResumeGame();
    EXPECT_FALSE(Driver().IsPause) << "one resume ends any number of pauses";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GPExecutorTest, StartGameRunsTheLevelAndReplayEmptiesTheBusBeforeTheSceneReloads) {
    Driver().StartGame();
    EXPECT_TRUE(Gameplay().IsInGameplay);
    Raise<EventID::EndGameLevel>();
    EXPECT_EQ(seen.back(), "end heard");

    // A Ref can report that its object is gone, which a raw pointer could not after the reload.
    const Ref<GPExecutor> before(&Driver());
    Driver().Replay();
    Step();  // the overlay closes
    Raise<EventID::EndGameLevel>();  // the reload has emptied the bus before loading
    // Still one, from the raise before the replay: the old gameplay has not been replaced yet, but
    // its listener must be off the bus.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end heard"), 1);
    Step();
    EXPECT_FALSE(before.IsAlive()) << "the scene was loaded again";
    Step();
    EXPECT_FALSE(Gameplay().IsInGameplay) << "a fresh gameplay";
    Raise<EventID::EndGameLevel>();
    // One entry from each scene; an old listener left on the bus would add a third.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end heard"), 2) << "only the new scene's listener hears it";
}
