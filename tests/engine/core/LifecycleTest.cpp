/*
 * Checks the order in which component hooks run as objects are made, stepped, switched, reparented
 * and destroyed, and how references, searches, layer names and subsystems behave. Probe appends
 * "tag.Hook" to one shared list from each of its hooks, and tests compare that list or count in it
 * after an action. The fixture empties the list once the world is up, and tests clear it again
 * where their own setup would get in the way. Step runs one frame and destruction waits for its
 * end, so checks that an object is gone come after a Step.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> calls;

class Probe : public Component {
public:
    // Awake runs inside AddComponent on an active object, so a tag assigned afterwards shows from
    // the next hook on; the first entries still read "p".
    std::string tag = "p";
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Overrides no hook, which makes it the counterpart to Probe when update lists are counted, and a
// harmless component to add in bulk.
class Quiet : public Component {};

class LifecycleTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Cleared after the base setup, so each test starts from an empty list whatever an earlier
        // test left behind.
        calls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>();
    // Adding to an active object runs Awake and OnEnable at once, while Start waits for the first
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    calls.clear();
    Destroy(o);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    Step();
    // The doomed object still gets its full last frame. Start is absent because it ran in the
    // first frame and does not repeat.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksJoinTheUpdateList) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Quiet>();
    o->AddComponent<Probe>();
    // Two components are attached but one is counted: Quiet overrides no Update and so takes no
    // place in the list.
    EXPECT_EQ(E().GetLifecycle().UpdateCount(), 1u);
}

TEST_F(LifecycleTest, ActivationPropagatesDownTheTree) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
    auto* probe = grandchild->AddComponent<Probe>();
    probe->tag = "g";
    calls.clear();

    parent->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // An object's own flag and its state in the hierarchy are separate: switching off an ancestor
    // changes the second and leaves the first as it was.
    EXPECT_TRUE(grandchild->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"g.OnDisable"}));

    // The probe is already disabled, so neither of these two calls may reach it. The list stays at
    // the one OnDisable from above, and the child's own flag is now what keeps the subtree off.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(grandchild->ActiveInHierarchy()) << "an inactive middle object keeps its subtree off";
    EXPECT_EQ(calls.size(), 1u);

    child->SetActive(true);
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
    EXPECT_EQ(calls.back(), "g.OnEnable");
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenFirstActivated) {
    GameObject* o = GameObject::Create("o");
    // Must come before AddComponent, which would otherwise run Awake and OnEnable immediately.
    o->SetActive(false);
    o->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotUpdate) {
    Lifecycle& lc = E().GetLifecycle();
    // Holds back the hooks until EndConstruction, leaving time to disable the probe. Without the
    // bracket, AddComponent would log OnEnable before SetEnabled(false) is reached.
    lc.BeginConstruction();
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    p->SetEnabled(false);
    lc.EndConstruction();
    Step();
    // Awake depends on the object being active, not on the component being enabled, so it runs
    // alone here.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake"}));
    p->SetEnabled(true);
    // Start was not lost while the component was off: it comes in the first frame that finds it
    // enabled.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, PrefabFieldsAreSetBeforeAwake) {
    std::string seenInAwake;
    struct Named : Component {
        std::string* seen = nullptr;
        std::string label;
        void Awake() override { *seen = label; }
    };
    // The builder fills the fields after AddComponent returns, so Awake has to wait until the
    // builder is done. Had it run inside AddComponent, seen would still be null when Awake writes
    // through it.
    Prefab prefab{"thing", [&](GameObject& root) {
                      auto* n = root.AddComponent<Named>();
                      n->seen = &seenInAwake;
                      n->label = "set by the builder";
                  }};
    GameObject* o = Instantiate(prefab);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(seenInAwake, "set by the builder");
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyEvenWhenSlotIsReused) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    // A reference to the component has to go empty together with the one to its owner, though just
    // the owner is destroyed.
    Ref<Probe> probe(o->AddComponent<Probe>());
    Destroy(o);
    EXPECT_TRUE(ref.IsAlive()) << "alive until the end of the frame";
    Step();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(probe.IsAlive());
    // The new object may take the place the old one left. The old reference must neither come back
    // to life nor compare equal to a reference to the newcomer.
    GameObject* again = GameObject::Create("again");
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_NE(Ref<GameObject>(again), ref);
}

TEST_F(LifecycleTest, ComponentDisabledDuringUpdateStopsBeforeLateUpdate) {
    struct Disabler : Component {
        Component* victim = nullptr;
        void Update() override { victim->SetEnabled(false); }
    };
    GameObject* o = GameObject::Create("o");
    // The order of these two calls matters: the component added first updates first, which is what
    // lets it stop the probe in time.
    auto* d = o->AddComponent<Disabler>();
    auto* p = o->AddComponent<Probe>();
    d->victim = p;
    Step();
    // The disabler updates first, so the probe never gets its Update or LateUpdate.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Update"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.LateUpdate"), 0);
    // SetEnabled(false) runs OnDisable, and nothing from the probe may follow it in this frame.
    EXPECT_EQ(calls.back(), "p.OnDisable");
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndKeepsSiblings) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    GameObject* c = GameObject::Create("c");
    Ref<GameObject> rb(b), rc(c);
    Destroy(a);
    Step();
    EXPECT_FALSE(rb.IsAlive());
    EXPECT_TRUE(rc.IsAlive());
    // Both a and b are gone, which leaves c as the one root of the scene.
    EXPECT_EQ(E().Scenes().ActiveScene()->RootGameObjects().size(), 1u);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>();
    calls.clear();
    // The probe was enabled until now, so moving it under an inactive parent has to call OnDisable
    // exactly once, just as switching it off would.
    o->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(LifecycleTest, FindsComponentsByTypeAndObjectsByPath) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* button = GameObject::Create("Play", &root->GetTransform());
    button->AddComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), button->GetComponent<Probe>());
    // FindGameObject takes either a path or a bare name, whereas FindGameObjectByPath below
    // refuses the bare name of a nested object.
    EXPECT_EQ(FindGameObject("Canvas/Play"), button);
    EXPECT_EQ(FindGameObject("Play"), button);
    EXPECT_EQ(FindGameObjectByPath("Canvas/Play"), button);
    EXPECT_EQ(FindGameObjectByPath("Play"), nullptr) << "a path only, never a name";
    EXPECT_EQ(FindGameObjectByPath("Canvas/Nothing"), nullptr);
    button->SetActive(false);
    EXPECT_EQ(FindGameObjectByPath("Canvas/Play"), button) << "inactive objects are found by their path";
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    // The search by type skips inactive objects unless true is passed, unlike the search by path.
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(9, "LayerMaskTestA"));
    // An unknown name adds no bit: bits 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "LayerMaskTestA", "nope"}), (1u << 0) | (1u << 9));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "LayerMaskTestA")) << "names are unique";
}

namespace {

// Components that reshape the tree while it is torn down.
class DetachChildOnDestroy : public Component {
public:
    Ref<Transform> child;
    void OnDestroy() override {
        // Moves the child to the root level in the middle of its parent's destruction. Get returns
        // null once the child is dead, hence the check.
        if (Transform* c = child.Get()) c->SetParent(nullptr);
    }
};

class SpawnChildOnDestroy : public Component {
public:
    // Points at a local of the test, which has to outlive the Step in which OnDestroy writes
    // through it.
    Ref<GameObject>* spawned = nullptr;
    void OnDestroy() override { *spawned = GameObject::Create("fx", &GetTransform()); }
};

class AddOnDisable : public Component {
public:
    void OnDisable() override {
        // The owner holds two components when this runs, so its list grows from two to ten while
        // the teardown is going through it.
        for (int i = 0; i < 8; ++i) GetGameObject().AddComponent<Quiet>();
    }
};

}  // namespace

TEST_F(LifecycleTest, TeardownSurvivesCallbacksThatReshapeTheTree) {
    // A child detached by its parent's OnDestroy was part of the destroyed tree: it goes too.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Ref<GameObject> childRef(child);
    parent->AddComponent<DetachChildOnDestroy>()->child = &child->GetTransform();
    // A child made under a dying object goes with it.
    GameObject* spawner = GameObject::Create("spawner");
    Ref<GameObject> spawned;
    spawner->AddComponent<SpawnChildOnDestroy>()->spawned = &spawned;
    // Components added during OnDisable do not upset the walk.
    GameObject* adder = GameObject::Create("adder");
    adder->AddComponent<AddOnDisable>();
    adder->AddComponent<Probe>();
    GameObject* bystander = GameObject::Create("bystander");

    Destroy(parent);
    Destroy(spawner);
    // The three are destroyed in the same frame, so their callbacks run within one teardown pass.
    Destroy(adder);
    Step();
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_FALSE(spawned.IsAlive());
    Scene* scene = E().Scenes().ActiveScene();
    ASSERT_EQ(scene->RootGameObjects().size(), 1u);
    EXPECT_EQ(scene->RootGameObjects()[0], bystander);
    // The count covers nested objects too, so it would reveal a leftover that the list of roots
    // does not show.
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST(EngineTest, CurrentNeverPointsAtADestroyedEngine) {
    auto e = std::make_unique<Engine>();
    e = std::make_unique<Engine>();  // the new one is made while the old one still lives
    // The first engine is already gone when the second one dies, so the second must not hand the
    // role of current engine back to it.
    e.reset();
    EXPECT_FALSE(Engine::HasCurrent());
    Engine outer;
    {
        Engine inner;
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    // Here the earlier engine is still alive, so the end of the inner one makes it current again.
    EXPECT_EQ(&Engine::Current(), &outer);
}

namespace {
struct Counting : Subsystem {
    int ran = 0;
    void OnFrameStep(FrameStep) override { ++ran; }
};
struct LayoutLike : Counting {
    // The mask names the frame steps in which OnFrameStep is called; one bit means at most one
    // call per frame.
    static constexpr uint32_t STEPS = StepBit(FrameStep::UiLayout);
};
struct AnimatorsLike : Counting {
    static constexpr uint32_t STEPS = StepBit(FrameStep::Animators);
};
struct CamerasLike : Subsystem {
    static constexpr uint32_t STEPS = StepBit(FrameStep::Cameras);
    void OnFrameStep(FrameStep) override {
        // The first request creates the subsystem, so both counters come into being during the
        // Cameras step of the first frame. Later requests return the same objects.
        Engine::Current().GetSubsystem<LayoutLike>();
        Engine::Current().GetSubsystem<AnimatorsLike>();
    }
};
}  // namespace

TEST_F(LifecycleTest, ASubsystemMadeMidFrameRunsFromItsNextStep) {
    E().GetSubsystem<CamerasLike>();
    Step();
    EXPECT_EQ(E().GetSubsystem<LayoutLike>().ran, 1) << "its step comes later in the same frame";
    EXPECT_EQ(E().GetSubsystem<AnimatorsLike>().ran, 0) << "its step has passed in this frame";
    Step();
    EXPECT_EQ(E().GetSubsystem<LayoutLike>().ran, 2);
    // One behind the other counter for good: it missed the first frame and has run once in each
    // frame since.
    EXPECT_EQ(E().GetSubsystem<AnimatorsLike>().ran, 1);
}
