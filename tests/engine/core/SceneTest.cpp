/*
 * Checks how scenes are registered, loaded, swapped and reloaded, and what becomes of objects that
 * outlive a swap or are made during one. Marker and a listener for unloading write into one event
 * list, so the order of waking, destruction and unloading can be compared as a whole. The fixture
 * registers two scenes for each test, and their builders run anew on each load. LoadSceneNow swaps
 * at once, while LoadScene leaves the swap for later, at the end of the frame or after a waking
 * scene has finished.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> events;

class Marker : public Component {
public:
    std::string tag;
    void Awake() override { events.push_back("awake " + tag); }
    void OnDestroy() override { events.push_back("destroy " + tag); }
};

void Build(Scene& scene, const std::string& tag) {
    GameObject* o = scene.CreateGameObject(tag);
    // The tag is set after AddComponent, yet Awake logs it: a scene wakes its objects once its
    // builder has returned.
    o->AddComponent<Marker>()->tag = tag;
}

class SceneTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        events.clear();
        auto& scenes = E().Scenes();
        // The order of registration gives the build indices: "Preload" gets 0 and "Main" gets 1.
        scenes.Register("Preload", [](Scene& s) { Build(s, "preload"); });
        scenes.Register("Main", [](Scene& s) { Build(s, "main"); });
        scenes.sceneUnloaded.AddListener([](Scene& s) { events.push_back("unloaded " + s.Name()); });
    }
};

}  // namespace

TEST_F(SceneTest, RegisteredByNameAndBuildIndex) {
    auto& scenes = E().Scenes();
    EXPECT_EQ(scenes.BuildIndexOf("Main"), 1);
    EXPECT_EQ(scenes.NameOf(0), "Preload");
    Log::Capture log;
    // An unknown name is refused at once with false and an error that names it, and no load is
    // queued.
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, LoadReplacesTheOpenSceneAtTheEndOfTheFrame) {
    auto& scenes = E().Scenes();
    int hooks = 0;
    scenes.AddBeforeFirstSceneLoadHook([&] {
        ++hooks;
        events.push_back("hook");
    });
    scenes.LoadSceneNow("Preload");
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Preload");

    struct Loader : Component {
        void Update() override { Engine::Current().Scenes().LoadScene("Main"); }
    };
    // Loader asks for the swap from inside Update, while the scene it belongs to is still being
    // stepped. Deferring the swap lets that frame finish first.
    scenes.ActiveScene()->RootGameObjects()[0]->AddComponent<Loader>();
    Step();
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main");
    EXPECT_EQ(hooks, 1) << "the hook runs once, before the first load";
    EXPECT_EQ(events,
              (std::vector<std::string>{"hook", "awake preload", "destroy preload", "unloaded Preload", "awake main"}));
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationAtNinetyPercent) {
    auto& scenes = E().Scenes();
    scenes.LoadSceneNow("Preload");
    // Half a second is meant to pass well within the 120 frames below, so the load is held by the
    // activation flag and not by its duration.
    scenes.SetSimulatedLoadSeconds(0.5f);
    auto op = scenes.LoadSceneAsync("Main");
    op->SetAllowSceneActivation(false);
    float last = 0;
    bool monotonic = true;
    for (int i = 0; i < 120; ++i) {
        Step();
        // Equal values count as rising, because progress stands still once it reaches 0.9.
        monotonic = monotonic && op->Progress() >= last;
        last = op->Progress();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Preload");
    EXPECT_EQ(std::count(events.begin(), events.end(), "awake main"), 0) << "nothing wakes before activation";

    bool completed = false;
    op->completed.AddListener([&] { completed = true; });
    op->SetAllowSceneActivation(true);
    // One frame is enough, since the loading itself was finished and just the activation was
    // outstanding.
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main");
    EXPECT_EQ(events.back(), "awake main");
}

TEST_F(SceneTest, ReloadByBuildIndexKeepsThePersistentArea) {
    auto& scenes = E().Scenes();
    scenes.LoadSceneNow("Main");
    GameObject* kept = GameObject::Create("kept");
    // Unlike in Build, the object is made in a running scene, so Awake has already logged an empty
    // tag. The counts of "awake main" below are not touched by it.
    kept->AddComponent<Marker>()->tag = "kept";
    DontDestroyOnLoad(*kept);
    Ref<GameObject> keptRef(kept);
    Ref<GameObject> mainRef(scenes.ActiveScene()->RootGameObjects()[0]);
    scenes.ReloadActiveScene();
    Step();
    EXPECT_TRUE(keptRef.IsAlive());
    EXPECT_FALSE(mainRef.IsAlive());
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main");
    // One from the first load and one from the reload, which runs the builder again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "awake main"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "unloaded Main"), 1);
    // Two markers are alive at this point, so the result shows the order of the search.
    EXPECT_EQ(FindObjectOfType<Marker>()->tag, "main") << "the active scene is searched first";
}

namespace {

class SpawnOnDestroy : public Component {
public:
    // Runs while its scene is being unloaded, when the new object could end up in the next scene
    // or the persistent one. The test looks for it in both.
    void OnDestroy() override { GameObject::Create("spawned-on-destroy"); }
};

class LoadOnAwake : public Component {
public:
    void Awake() override { Engine::Current().Scenes().LoadScene("Main"); }
};

}  // namespace

TEST_F(SceneTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    auto& scenes = E().Scenes();
    scenes.Register("Spawny", [](Scene& s) { s.CreateGameObject("a")->AddComponent<SpawnOnDestroy>(); });
    scenes.LoadSceneNow("Spawny");
    scenes.LoadSceneNow("Main");
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main");
    EXPECT_EQ(FindGameObject("spawned-on-destroy"), nullptr);
    EXPECT_EQ(scenes.PersistentScene().ObjectCount(), 0u);
}

TEST_F(SceneTest, ALoadAskedForWhileASceneWakesFollowsIt) {
    auto& scenes = E().Scenes();
    scenes.Register("Boot", [](Scene& s) {
        // The request comes during the first object's Awake, before the second has woken. Swapping
        // on the spot would skip "awake boot".
        s.CreateGameObject("first")->AddComponent<LoadOnAwake>();
        s.CreateGameObject("second")->AddComponent<Marker>()->tag = "boot";
    });
    scenes.LoadSceneNow("Boot");
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main");
    EXPECT_EQ(std::count(events.begin(), events.end(), "awake boot"), 1) << "the boot scene woke fully first";
    EXPECT_EQ(events.back(), "awake main");
}
