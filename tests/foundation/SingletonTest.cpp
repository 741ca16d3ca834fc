/*
 * Exercises the component, asset and service singletons and the message router against a test
 * engine world. Small classes at the top record what happens while an instance awakes, and the
 * tests read those records once Instance() has returned. Destroyed and duplicate objects are
 * checked after a Step, because the frame is what carries the destruction out. Tests that raise
 * messages through GameUtils first register a router with the shared service factory, while tests
 * of the router's own bookkeeping build a local one.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonAsset.h"
#include "foundation/korvane/DDOL.h"
#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/GameUtils.h"
#include "foundation/korvane/Singleton.h"
#include "support/ClosureProbe.h"
#include "support/GameTestWorld.h"

using namespace engine;

namespace {

class SceneManagerLike : public Singleton<SceneManagerLike> {
public:
    // Counts runs of the awake hook, so a test can tell one run from none or from two.
    int awakeWork = 0;

protected:
    void AwakeIfExist() override { ++awakeWork; }
};

class ServiceLike : public Korvane::Singleton<ServiceLike> {};

// Awake steps that ask for their own instance, directly or through another singleton.
class SelfAsking : public Singleton<SelfAsking> {
public:
    SelfAsking* seenInAwake = nullptr;

protected:
    // Runs while the outer Instance() call is still making this object. It has to return this same
    // object: making another would awake that one too, which would ask again without end.
    void AwakeIfExist() override { seenInAwake = Instance(); }
};

class ServiceSelfAsking : public Korvane::Singleton<ServiceSelfAsking> {
public:
    ServiceSelfAsking* seenInAwake = nullptr;
    void Awake() override {
        // The base step comes first, so the lookup on the next line happens after the base has
        // done its own awake work.
        Korvane::Singleton<ServiceSelfAsking>::Awake();
        seenInAwake = Instance();
    }
};

// Needed because each class of the pair refers to the other: PairFirst holds a PairSecond pointer
// before that class is defined.
class PairSecond;
class PairFirst : public Singleton<PairFirst> {
public:
    PairSecond* partner = nullptr;

protected:
    void AwakeIfExist() override;
};
class PairSecond : public Korvane::Singleton<PairSecond> {
public:
    PairFirst* partner = nullptr;
    void Awake() override {
        Korvane::Singleton<PairSecond>::Awake();
        partner = PairFirst::Instance();
    }
};
// Defined down here because calling PairSecond::Instance() needs the complete class, which
// PairFirst's own body comes too early to see.
void PairFirst::AwakeIfExist() { partner = PairSecond::Instance(); }

// Searches the engine for objects of T instead of asking the singleton, so an extra instance the
// singleton does not know about is still counted.
template <typename T>
size_t CountOf() {
    std::vector<T*> found;
    FindObjectsOfType<T>(found, true);
    return found.size();
}

struct DesignAsset : SingletonAsset<DesignAsset> {
    int value = 0;
};

class SingletonTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(SingletonTest, SecondInstanceDestroysItsOwnObject) {
    auto* first = GameObject::Create("first")->AddComponent<SceneManagerLike>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<SceneManagerLike>();
    // Taken while the object is still alive. After the step the raw pointer may dangle, whereas
    // the Ref can still be asked whether its target exists.
    Ref<GameObject> secondRef(second);
    EXPECT_EQ(SceneManagerLike::Instance(), first);
    // The second component was added but did not run the hook on the first, and Instance() did not
    // move over to the newcomer.
    EXPECT_EQ(first->awakeWork, 1);
    Step();
    EXPECT_FALSE(secondRef.IsAlive());
    EXPECT_EQ(SceneManagerLike::Instance(), first);
}

TEST_F(SingletonTest, MadeWhileASceneIsBuiltStillDoesItsAwakeWork) {
    // Static, so the scene builder can write to it without capturing anything. It is cleared on
    // the next line because a static keeps its value if the test runs again in the same process.
    static SceneManagerLike* made;
    made = nullptr;
    E().Scenes().Register("Built", [](Scene&) {
        GameObject::Create("placed");
        made = SceneManagerLike::Instance();
    });
    E().Scenes().LoadSceneNow("Built");
    Step();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SceneManagerLike::Instance(), made);
    // Being made in the middle of a scene build must neither skip the hook nor run it twice; the
    // count is read only after the load and one frame are over.
    EXPECT_EQ(made->awakeWork, 1);
}

TEST_F(SingletonTest, CreatedWhenMissingWithTheExactLogText) {
    Log::Capture log;
    SceneManagerLike* made = SceneManagerLike::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "(singleton) SceneManagerLike");
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             "[Singleton] An instance of SceneManagerLike is needed in the scene, so '(singleton) "
                             "SceneManagerLike' was created with DontDestroyOnLoad."));
    // The object made by this base stays out of the persistent scene even though the logged text
    // speaks of DontDestroyOnLoad. The Korvane base, checked below, does place its object there.
    EXPECT_NE(made->GetGameObject().GetScene(), &E().Scenes().PersistentScene()) << "the scene kind is not persistent";

    ServiceLike* service = ServiceLike::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject().GetScene(), &E().Scenes().PersistentScene());
}

TEST_F(SingletonTest, AwakeAskingForItsOwnInstanceGetsTheOneBeingMade) {
    SelfAsking* scene = SelfAsking::Instance();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->seenInAwake, scene);
    EXPECT_EQ(CountOf<SelfAsking>(), 1u);

    ServiceSelfAsking* service = ServiceSelfAsking::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->seenInAwake, service);
    EXPECT_EQ(CountOf<ServiceSelfAsking>(), 1u);
    EXPECT_EQ(ServiceSelfAsking::Instance(), service);

    // First's awake makes second, whose awake asks for first again.
    PairFirst* first = PairFirst::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->partner, nullptr);
    EXPECT_EQ(first->partner, PairSecond::Instance());
    EXPECT_EQ(first->partner->partner, first);
    // The pointer checks above would still pass if a stray extra object had been made and
    // forgotten on the way, so the objects themselves are counted.
    EXPECT_EQ(CountOf<PairFirst>(), 1u);
    EXPECT_EQ(CountOf<PairSecond>(), 1u);
}

TEST_F(SingletonTest, NothingAfterQuitStarted) {
    ServiceLike* service = ServiceLike::Instance();
    Destroy(&service->GetGameObject());
    // Carries out the destruction before the log capture starts, so the warning checked below
    // comes from the Instance() call and not from the teardown.
    Step();
    Log::Capture log;
    // Once its instance has been destroyed, the type counts as shutting down: the call returns
    // null and warns instead of making a replacement.
    EXPECT_EQ(ServiceLike::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[Singleton] Instance 'ServiceLike' already destroyed on application quit. Won't create "
                             "again - returning null."));
}

TEST_F(SingletonTest, DuplicatesFoundBeforeRegistrationLogTheError) {
    // Korvane singletons do not register on awake, so two can stand side by side.
    GameObject::Create("a")->AddComponent<ServiceLike>();
    GameObject::Create("b")->AddComponent<ServiceLike>();
    Log::Capture log;
    // Two candidates are an error but not a failure: one of them is still returned, and the test
    // does not fix which one.
    EXPECT_NE(ServiceLike::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Something went really wrong  - there should never be more than 1"));
}

TEST_F(SingletonTest, AssetSingletonFindsTheFirstLoadedAsset) {
    // Unlike the component singletons, an asset singleton is not created on demand, so with
    // nothing loaded the answer is null.
    EXPECT_EQ(DesignAsset::Instance(), nullptr);
    auto& assets = E().GetSubsystem<AssetRegistry>();
    auto* a = assets.Add(std::make_unique<DesignAsset>());
    assets.Add(std::make_unique<DesignAsset>());
    EXPECT_EQ(DesignAsset::Instance(), a);
    // Unloading the asset that was being returned must not leave a stale pointer behind; the next
    // lookup moves on to the second asset.
    assets.Unload(a);
    EXPECT_NE(DesignAsset::Instance(), nullptr);
    EXPECT_NE(DesignAsset::Instance(), a);
}

TEST_F(SingletonTest, DdolKeepsAcrossLoads) {
    E().Scenes().Register("One", [](Scene&) {
        GameObject::Create("kept")->AddComponent<Korvane::DDOL>();
        GameObject::Create("dropped");
    });
    E().Scenes().LoadSceneNow("One");
    // The second load builds both objects again. Nothing removes the earlier "kept", so two of
    // them sit in the persistent scene, while the first "dropped" went away with its scene and
    // leaves one in the active scene.
    E().Scenes().LoadSceneNow("One");
    EXPECT_EQ(E().Scenes().PersistentScene().RootGameObjects().size(), 2u);
    EXPECT_EQ(E().Scenes().ActiveScene()->RootGameObjects().size(), 1u);
}

namespace {

struct Sink {
    std::vector<int>* seen;
    Korvane::MessageRouter* router;
    void OnInternet(const Korvane::InternetMessage& m) {
        seen->push_back(m.isConnected ? 1 : 0);
        // Removes the handler while it is being called. The handler passed here is a new one bound
        // to the same object and method, so removal has to match on what is bound and not on the
        // handler object itself.
        router->RemoveHandler<Korvane::InternetMessage>(
            Korvane::MessageRouter::Handler<Korvane::InternetMessage>::Bind(this, &Sink::OnInternet));
    }
};

}  // namespace

TEST_F(SingletonTest, HandlerRemovingItselfIsCalledOnceMore) {
    auto& services = Korvane::ServiceFactory::Instance();
    services.RegisterSingleton<Korvane::MessageRouter>();
    auto router = services.Resolve<Korvane::MessageRouter>();
    std::vector<int> seen;
    Sink sink{&seen, router.get()};
    Korvane::GameUtils::AddHandler<Korvane::InternetMessage>(
        Korvane::MessageRouter::Handler<Korvane::InternetMessage>::Bind(&sink, &Sink::OnInternet));
    Korvane::GameUtils::RaiseMessage(Korvane::InternetMessage{false});
    Korvane::GameUtils::RaiseMessage(Korvane::InternetMessage{true});
    // The first message carries false and is stored as 0. The second would have added a 1, so a
    // single 0 shows that the removal made during the first delivery took hold.
    EXPECT_EQ(seen, (std::vector<int>{0}));
}

TEST_F(SingletonTest, ResetKeepsOnlyMultiSceneInstances) {
    struct Plain {
        int n = 0;
    };
    auto& services = Korvane::ServiceFactory::Instance();
    services.RegisterSingleton<Korvane::MessageRouter>();
    services.RegisterSingleton<Plain>();
    auto router = services.Resolve<Korvane::MessageRouter>();
    services.Resolve<Plain>()->n = 5;
    // By now Plain has been registered both as a singleton and as a transient. Reset must leave
    // neither in force, otherwise the Resolve below would hand out an object instead of null.
    services.RegisterTransient<Plain>();
    services.Reset();
    EXPECT_EQ(services.Resolve<Korvane::MessageRouter>(), router);
    Log::Capture log;
    EXPECT_EQ(services.Resolve<Plain>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no registration"));

    // After an unload the router is emptied: a message raised before anyone re-registers reaches nobody.
    std::vector<int> seen;
    // Added on the same router that the factory still resolves after its reset, so the raise below
    // does reach this router and finds it empty.
    router->AddHandler<Korvane::InternetMessage>([&](const Korvane::InternetMessage&) { seen.push_back(1); });
    router->Reset();
    Korvane::GameUtils::RaiseMessage(Korvane::InternetMessage{});
    EXPECT_TRUE(seen.empty());
}

TEST_F(SingletonTest, ObservableFromTheRouter) {
    auto& services = Korvane::ServiceFactory::Instance();
    services.RegisterSingleton<Korvane::MessageRouter>();
    std::vector<int> seen;
    auto sub = Korvane::GameUtils::AsObservable<Korvane::AnalyticsServiceMessage>()
                   .Where([](const Korvane::AnalyticsServiceMessage& m) {
                       return m.action == Korvane::AnalyticsAction::Initialized;
                   })
                   .Subscribe([&](const Korvane::AnalyticsServiceMessage&) { seen.push_back(1); });
    // The filter lets only Initialized through: this message is dropped, the next one adds a 1,
    // and the one after Dispose finds no subscriber, which leaves exactly one entry.
    Korvane::GameUtils::RaiseMessage(Korvane::AnalyticsServiceMessage{Korvane::AnalyticsAction::UpdateRemoteConfig});
    Korvane::GameUtils::RaiseMessage(Korvane::AnalyticsServiceMessage{Korvane::AnalyticsAction::Initialized});
    sub.Dispose();
    Korvane::GameUtils::RaiseMessage(Korvane::AnalyticsServiceMessage{Korvane::AnalyticsAction::Initialized});
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // Dispose has to take the handler out of the router, not merely silence it, or dead handlers
    // would pile up there.
    EXPECT_EQ(services.Resolve<Korvane::MessageRouter>()->HandlerCount(), 0u);
}

TEST_F(SingletonTest, RouterResetByAHandlerEndsTheDelivery) {
    Korvane::MessageRouter router;
    using Message = Korvane::InternetMessage;
    std::vector<std::string> seen;
    Korvane::MessageRouter::Handler<Message> late([&](const Message&) { seen.push_back("late"); });
    static int releasedWhileRunning;
    // Starts at -1 so that a handler that never ran cannot be mistaken for the expected 0.
    releasedWhileRunning = -1;
    // The closure owns the probe, so the probe is released when the closure is destroyed. Reading
    // the count after Reset, still inside the closure, shows whether the router kept the running
    // handler alive until it returned.
    router.AddHandler<Message>([&, probe = testing_support::ClosureProbe::Make()](const Message&) {
        seen.push_back("resetter");
        router.Reset();
        router.AddHandler<Message>(late);
        releasedWhileRunning = testing_support::ClosureProbe::released;
    });
    router.AddHandler<Message>([&](const Message&) { seen.push_back("dropped"); });
    router.RaiseMessage(Message{});
    EXPECT_EQ(releasedWhileRunning, 0) << "the running handler was destroyed under itself";
    // The reset ends the current delivery: "dropped" is not called although it was registered when
    // the delivery began, and "late", added during it, waits for the next message.
    EXPECT_EQ(seen, (std::vector<std::string>{"resetter"}));
    EXPECT_EQ(router.HandlerCount(), 1u);
    router.RaiseMessage(Message{});
    EXPECT_EQ(seen, (std::vector<std::string>{"resetter", "late"}));
}

namespace {
// What a component that listens on the router looks like: an engine object.
struct RouterSink : Object {
    // Shared by all sinks, so entries outlive a destroyed sink. It also carries over between
    // tests, which is why each user clears it first.
    static inline std::vector<std::string> heard;
    std::string tag;
    explicit RouterSink(std::string t) : tag(std::move(t)) {}
    void On(const Korvane::InternetMessage&) { heard.push_back(tag); }
    void OnAnalytics(const Korvane::AnalyticsServiceMessage&) { heard.push_back(tag); }
};
}  // namespace

TEST_F(SingletonTest, RouterDropsHandlersOfDestroyedObjects) {
    using Message = Korvane::InternetMessage;
    using Handler = Korvane::MessageRouter::Handler<Message>;
    RouterSink::heard.clear();
    Korvane::MessageRouter router;
    auto gone = std::make_unique<RouterSink>("gone");
    RouterSink kept("kept");
    router.AddHandler<Message>(Handler::Bind(gone.get(), &RouterSink::On));
    router.AddHandler<Message>(Handler::Bind(&kept, &RouterSink::On));
    router.RaiseMessage(Message{});
    // The sink goes without removing its handler. The router has to notice by itself, and the
    // count already leaves the dead handler out before another message is raised.
    gone.reset();
    EXPECT_EQ(router.HandlerCount(), 1u);
    router.RaiseMessage(Message{});
    EXPECT_EQ(RouterSink::heard, (std::vector<std::string>{"gone", "kept", "kept"}));
    router.RemoveHandler<Message>(Handler::Bind(&kept, &RouterSink::On));
    EXPECT_EQ(router.HandlerCount(), 0u) << "a fresh handler still removes";

    // Dropped when another is added, even if nothing is raised.
    auto owner = std::make_unique<RouterSink>("owner");
    // A plain closure has no bound object whose life could be followed, so Owned ties it to the
    // owner's instance id.
    router.AddHandler<Message>(
        Handler::Owned(owner->GetInstanceId(), [probe = testing_support::ClosureProbe::Make()](const Message&) {}));
    owner.reset();
    router.AddHandler<Message>(Handler::Bind(&kept, &RouterSink::On));
    // No message was raised since the owner died. The add on the line before cleared out the dead
    // handler, and its closure let go of the probe.
    EXPECT_EQ(testing_support::ClosureProbe::released, 1);
}

TEST_F(SingletonTest, RouterStreamOfADestroyedObjectLeavesTheRouter) {
    using Message = Korvane::AnalyticsServiceMessage;
    RouterSink::heard.clear();
    auto& services = Korvane::ServiceFactory::Instance();
    services.RegisterSingleton<Korvane::MessageRouter>();
    auto sink = std::make_unique<RouterSink>("sink");
    auto sub = Korvane::GameUtils::AsObservable<Message>().Subscribe(
        engine::Delegate<void(const Message&)>::Bind(sink.get(), &RouterSink::OnAnalytics));
    Korvane::GameUtils::RaiseMessage(Message{Korvane::AnalyticsAction::Initialized});
    sink.reset();
    Korvane::GameUtils::RaiseMessage(Message{Korvane::AnalyticsAction::Initialized});
    EXPECT_EQ(RouterSink::heard, (std::vector<std::string>{"sink"}));
    // The subscription has not been disposed here, so it is the sink's destruction alone that
    // emptied the router.
    EXPECT_EQ(services.Resolve<Korvane::MessageRouter>()->HandlerCount(), 0u);
}

namespace {
struct IScore {
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
// The interface is not the first base: its part sits away from the object's start.
struct ScoreKeeper final : Korvane::IMultiSceneSingleton, IScore {
    int score = 42;
    int Score() const override { return score; }
    void HandleNewSceneLoaded() override {}
};
}  // namespace

// The IScore part of a ScoreKeeper has a different address from its IMultiSceneSingleton part. An
// instance kept through Reset must come back as a properly converted IScore pointer; one aimed at
// the other base would not reach Score().
TEST_F(SingletonTest, ResetKeepsAnInstanceUnderTheInterfaceItWasRegisteredAs) {
    auto& services = Korvane::ServiceFactory::Instance();
    services.RegisterSingleton<IScore, ScoreKeeper>();
    std::shared_ptr<IScore> before = services.Resolve<IScore>();
    ASSERT_NE(before, nullptr);
    services.Reset();
    std::shared_ptr<IScore> after = services.Resolve<IScore>();
    EXPECT_EQ(after, before);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Score(), 42);
}

namespace {
// An outside service's adapter, registered as a ready object under its abstract interface.
struct IAdNetwork {
    virtual ~IAdNetwork() = default;
    virtual int FillRate() const = 0;
};
struct LocalAdNetwork final : Korvane::IMultiSceneSingleton, IAdNetwork {
    int FillRate() const override { return 80; }
    void HandleNewSceneLoaded() override {}
};
// Lacks the IMultiSceneSingleton base, and that is what makes Reset drop it while LocalAdNetwork
// stays.
struct SceneAdNetwork final : IAdNetwork {
    int FillRate() const override { return 10; }
};
}  // namespace

TEST_F(SingletonTest, ReadyAdapterRegisteredUnderItsAbstractInterface) {
    auto& services = Korvane::ServiceFactory::Instance();
    auto adapter = std::make_shared<LocalAdNetwork>();
    services.RegisterSingleton<IAdNetwork>(adapter);
    // The cast moves the adapter's address to its IAdNetwork part, so both sides point at the same
    // base and can be compared.
    EXPECT_EQ(services.Resolve<IAdNetwork>().get(), static_cast<IAdNetwork*>(adapter.get()));
    services.Reset();
    ASSERT_EQ(services.Resolve<IAdNetwork>().get(), static_cast<IAdNetwork*>(adapter.get())) << "kept across scenes";
    EXPECT_EQ(services.Resolve<IAdNetwork>()->FillRate(), 80);

    services.RegisterSingleton<IAdNetwork>(std::make_shared<SceneAdNetwork>());
    EXPECT_EQ(services.Resolve<IAdNetwork>()->FillRate(), 10) << "a new registration replaces the old";
    services.Reset();
    Log::Capture log;
    EXPECT_EQ(services.Resolve<IAdNetwork>(), nullptr) << "a scene-only adapter goes on reset";

    // Registering a null pointer logs an error and leaves nothing to resolve, so the mistake shows
    // at registration.
    services.RegisterSingleton<IAdNetwork>(std::shared_ptr<IAdNetwork>());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "null instance"));
    EXPECT_EQ(services.Resolve<IAdNetwork>(), nullptr);
}
