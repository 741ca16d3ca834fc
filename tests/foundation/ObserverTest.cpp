/*
 * Checks the two ways listeners are called: the Observer bus, which keeps a parameter list and a
 * parameterless list for each event id, and the typed events, which keep persistent and runtime
 * listeners. Callbacks bound to a target and a method are matched by that pair, so a fresh one can
 * remove an earlier one. Much of the testing is about change in the middle of a delivery and about
 * engine objects that die while registered: their entries are skipped at once and dropped from the
 * lists later, by a delivery or by the next add.
 */
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/Events.h"
#include "foundation/Observer.h"
#include "support/ClosureProbe.h"
#include "support/GameTestWorld.h"

using testing_support::ClosureProbe;

namespace {

// A listener that is not an engine object, so unlike ObjectListener it has no instance id that
// could show it is gone.
struct Listener {
    std::vector<std::string>* log;
    std::vector<std::any> lastData;
    void OnParam(EventData data) {
        // Copies the values so a test can read them after the delivery. A delivery without data
        // leaves the list empty instead of keeping the previous values.
        lastData.assign(data.begin(), data.end());
        log->push_back("param");
    }
    void OnVoid() { log->push_back("void"); }
    void OnOther() { log->push_back("other"); }
};

// An engine object that listens, as the game's components do. What it hears goes to a
// log that outlives it, so a call reaching a destroyed one shows even without a sanitiser.
struct ObjectListener : engine::Object {
    // Shared by all instances and kept from one test to the next, so a test that reads it clears
    // it first.
    static inline std::vector<std::string> heard;
    const char* tag;
    explicit ObjectListener(const char* t) : tag(t) {}
    void OnParam(EventData) { heard.push_back(std::string(tag) + ":param"); }
    void OnVoid() { heard.push_back(std::string(tag) + ":void"); }
    void OnInt(int32_t v) { heard.push_back(std::string(tag) + ":" + std::to_string(v)); }
};

class ObserverTest : public testing_support::GameTestWorld {
protected:
    // One bus serves the whole process. The exact counts in these tests need it to hold no earlier
    // entries for the ids they use.
    Observer& bus = Observer::Instance();
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ObserverTest, SameTargetAndMethodRegistersOnce) {
    Listener l{&log, {}};
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    // The same target and method again adds nothing, while another method of the same target on
    // the next line is an entry of its own.
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(&l, &Listener::OnOther));
    bus.Notify(EventID::Revive);
    EXPECT_EQ(log, (std::vector<std::string>{"void", "other"}));
    bus.RemoveObserver(EventID::Revive, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    log.clear();
    bus.Notify(EventID::Revive);
    EXPECT_EQ(log, (std::vector<std::string>{"other"})) << "a fresh callback of the same method removes it";
}

TEST_F(ObserverTest, ParameterListenersRunBeforeParameterlessOnes) {
    Listener l{&log, {}};
    // The parameterless listener is added first on purpose: the order in the log then shows that
    // the kind of listener decides, not the order of registration.
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"param", "void"}));
}

TEST_F(ObserverTest, DataArrays) {
    Listener l{&log, {}};
    bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.AddObserver(EventID::Revive, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    // Each argument arrives as one std::any holding its own type; any_cast throws if the type
    // asked for is not exactly the stored one.
    bus.Notify(EventID::GoldChange, 120);
    ASSERT_EQ(l.lastData.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(l.lastData[0]), 120);
    bus.Notify(EventID::Revive);
    EXPECT_TRUE(l.lastData.empty());
}

TEST_F(ObserverTest, RemoveAllSilencesUntilListenersReturn) {
    Listener l{&log, {}};
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.RemoveAllObserver();
    bus.Notify(EventID::Dead);
    EXPECT_TRUE(log.empty());
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.Notify(EventID::Dead);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ObserverTest, RemovingUnknownCallbackAndNotifyingSilentIdAreHarmless) {
    Listener l{&log, {}};
    bus.RemoveObserver(EventID::TryWeapon, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.Notify(EventID::BonusSpeed, 1, 2.5f);
    EXPECT_EQ(bus.CountVoid(EventID::TryWeapon), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObserverTest, ListenerMayRegisterOtherIdsDuringDelivery) {
    struct Chain {
        Observer* bus;
        std::vector<std::string>* log;
        void First() {
            log->push_back("first");
            // Adding under another id touches a different list from the one being delivered. The
            // removal below hits the current list, at an entry whose turn has not come yet, so
            // Other must not run.
            bus->AddObserver(EventID::OutUpgradeZone, CallbackObserverVoid::Bind(this, &Chain::Second));
            bus->RemoveObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(this, &Chain::Other));
        }
        void Second() { log->push_back("second"); }
        void Other() { log->push_back("other"); }
    } chain{&bus, &log};
    bus.AddObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(&chain, &Chain::First));
    bus.AddObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(&chain, &Chain::Other));
    bus.Notify(EventID::InUpgradeZone);
    bus.Notify(EventID::OutUpgradeZone);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ObserverTest, ListenersMayRemoveOthersOfTheIdBeingDelivered) {
    struct Member {
        Observer* bus;
        std::vector<std::string>* log;
        std::string tag;
        bool leaves = false;
        void On() {
            log->push_back(tag);
            // Removes itself while the bus is walking the list that holds it. If the entries
            // closed up at once, b would slide into a's place and the walk would step over it.
            if (leaves) bus->RemoveObserver(EventID::GoldChange, CallbackObserverVoid::Bind(this, &Member::On));
        }
    };
    // Only a leaves, so the first delivery reaches a, b and c and the second reaches b and c.
    Member a{&bus, &log, "a", true}, b{&bus, &log, "b"}, c{&bus, &log, "c"};
    for (Member* m : {&a, &b, &c}) bus.AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(m, &Member::On));
    bus.Notify(EventID::GoldChange);
    bus.Notify(EventID::GoldChange);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b", "c"})) << "the one after a leaver is not skipped";
    EXPECT_EQ(bus.CountVoid(EventID::GoldChange), 2u);
}

TEST_F(ObserverTest, RemoveAllDuringDeliveryStopsItAndKeepsWhatIsAddedAfter) {
    struct Reloader {
        Observer* bus;
        std::vector<std::string>* log;
        void Reload(EventData) {
            log->push_back("reload");
            // Empties the lists while one of them is being delivered, as loading a level from
            // inside an event would. What follows registers the same callback twice, and only one
            // entry may result.
            bus->RemoveAllObserver();
            bus->AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(this, &Reloader::Reload));
            bus->AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(this, &Reloader::Reload));
        }
    } reloader{&bus, &log};
    Listener l{&log, {}};
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&reloader, &Reloader::Reload));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    // The log must hold a single "reload": the two listeners behind it are gone, and the entry
    // added during the delivery has to wait for the next Notify.
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"reload"})) << "listeners removed by the reload are not called";
    EXPECT_EQ(bus.CountParam(EventID::EndGameLevel), 1u) << "re-added once, and it survives the clean-up";
    EXPECT_EQ(bus.CountVoid(EventID::EndGameLevel), 0u);
    log.clear();
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"reload"}));
}

TEST_F(ObserverTest, DestroyedObjectListenersAreNeverCalledAgain) {
    ObjectListener::heard.clear();
    auto gone = std::make_unique<ObjectListener>("gone");
    ObjectListener kept("kept");
    // Both objects go into both lists, so the clean-up is checked for each kind of listener.
    for (ObjectListener* l : {gone.get(), &kept}) {
        bus.AddObserver(EventID::ZombieDead, CallbackObserverParam::Bind(l, &ObjectListener::OnParam));
        bus.AddObserver(EventID::ZombieDead, CallbackObserverVoid::Bind(l, &ObjectListener::OnVoid));
    }
    gone.reset();
    // The count leaves out the destroyed object even before a delivery has run.
    EXPECT_EQ(bus.CountParam(EventID::ZombieDead), 1u);
    bus.Notify(EventID::ZombieDead, 7);
    EXPECT_EQ(ObjectListener::heard, (std::vector<std::string>{"kept:param", "kept:void"}));
    // These calls look at the stored lists, so a size of 1 shows that the dead entry has been
    // removed and not merely skipped.
    EXPECT_EQ(bus.CreateListObserverForTopicParam(EventID::ZombieDead).size(), 1u) << "dropped by the delivery";
    EXPECT_EQ(bus.CreateListObserverForTopicVoid(EventID::ZombieDead).size(), 1u);

    bus.RemoveObserver(EventID::ZombieDead, CallbackObserverVoid::Bind(&kept, &ObjectListener::OnVoid));
    ObjectListener::heard.clear();
    bus.Notify(EventID::ZombieDead, 8);
    EXPECT_EQ(ObjectListener::heard, (std::vector<std::string>{"kept:param"})) << "a fresh callback still removes";
}

TEST_F(ObserverTest, ListenerDestroyedByAnEarlierOneOfTheSameDeliveryIsSkipped) {
    ObjectListener::heard.clear();
    // Destroys a later listener of the same event and raises that event again from inside the
    // delivery. The check for an empty pointer ends the nested call, which would otherwise recurse
    // without end.
    struct Killer {
        std::unique_ptr<ObjectListener>* victim;
        Observer* bus;
        void Kill(EventData) {
            if (!*victim) return;
            victim->reset();
            bus->Notify(EventID::Dead);  // a nested delivery meets the dead one too
        }
    };
    auto victim = std::make_unique<ObjectListener>("victim");
    Killer killer{&victim, &bus};
    ObjectListener after("after");
    bus.AddObserver(EventID::Dead, CallbackObserverParam::Bind(&killer, &Killer::Kill));
    bus.AddObserver(EventID::Dead, CallbackObserverParam::Bind(victim.get(), &ObjectListener::OnParam));
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(victim.get(), &ObjectListener::OnVoid));
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(&after, &ObjectListener::OnVoid));
    // The outer delivery reaches Kill, which destroys the victim and notifies again. The nested
    // delivery skips the victim and calls after; the outer one then resumes, skips the victim in
    // both lists and calls after a second time.
    bus.Notify(EventID::Dead);
    EXPECT_EQ(ObjectListener::heard, (std::vector<std::string>{"after:void", "after:void"}));
    // What remains is the killer in the parameter list and after in the parameterless one.
    EXPECT_EQ(bus.CreateListObserverForTopicParam(EventID::Dead).size(), 1u);
    EXPECT_EQ(bus.CreateListObserverForTopicVoid(EventID::Dead).size(), 1u);
}

TEST_F(ObserverTest, ListsStayBoundedAsListenersComeAndGo) {
    ObjectListener::heard.clear();
    std::vector<std::unique_ptr<ObjectListener>> wave;
    // Fills both lists with 50 listeners that all die before any Notify, so the clean-up cannot
    // come from a delivery.
    for (int i = 0; i < 50; ++i) {
        wave.push_back(std::make_unique<ObjectListener>("zombie"));
        bus.AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(wave.back().get(), &ObjectListener::OnVoid));
        bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(wave.back().get(), &ObjectListener::OnParam));
    }
    wave.clear();
    ObjectListener next("next");
    bus.AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(&next, &ObjectListener::OnVoid));
    bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&next, &ObjectListener::OnParam));
    EXPECT_EQ(bus.CreateListObserverForTopicVoid(EventID::GoldChange).size(), 1u) << "adding drops the dead";
    EXPECT_EQ(bus.CreateListObserverForTopicParam(EventID::GoldChange).size(), 1u);

    // A new object in the storage of a dead one is a new listener, not a copy of the old entry.
    std::optional<ObjectListener> slot;
    slot.emplace("first");
    bus.AddObserver(EventID::DiamondChange, CallbackObserverVoid::Bind(&*slot, &ObjectListener::OnVoid));
    slot.reset();
    // The optional builds its value in place, so the second object has the address of the first.
    // If entries were told apart by address and method alone, the registration below would pass
    // for a duplicate.
    slot.emplace("second");
    bus.AddObserver(EventID::DiamondChange, CallbackObserverVoid::Bind(&*slot, &ObjectListener::OnVoid));
    bus.Notify(EventID::DiamondChange);
    EXPECT_EQ(ObjectListener::heard, (std::vector<std::string>{"second:void"}));
    EXPECT_EQ(bus.CountVoid(EventID::DiamondChange), 1u);
}

TEST_F(ObserverTest, CallableTiedToAnObjectGoesWithIt) {
    auto owner = std::make_unique<ObjectListener>("owner");
    int calls = 0;
    // A lambda has no target and method to be matched by, so it is tied to the owner's instance id
    // instead. The captured probe shows when the closure itself is released.
    auto counted = [&calls, probe = ClosureProbe::Make()] { ++calls; };
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Owned(owner->GetInstanceId(), std::move(counted)));
    bus.Notify(EventID::Revive);
    owner.reset();
    bus.Notify(EventID::Revive);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ClosureProbe::released, 1) << "its closure was dropped with the entry";
}

// Follows an event through the death of a persistent and a runtime target. The counts fall as soon
// as the objects are gone, and the later Invoke reaches only the survivor.
TEST(TypedEventTest, ListenersOfDestroyedObjectsAreSkippedAndDropped) {
    ObjectListener::heard.clear();
    EventInt onValue;
    auto persistentTarget = std::make_unique<ObjectListener>("p");
    auto runtimeTarget = std::make_unique<ObjectListener>("r");
    ObjectListener kept("kept");
    onValue.AddPersistentListener(EventInt::Listener::Bind(persistentTarget.get(), &ObjectListener::OnInt));
    onValue.AddListener(EventInt::Listener::Bind(runtimeTarget.get(), &ObjectListener::OnInt));
    onValue.AddListener(EventInt::Listener::Bind(&kept, &ObjectListener::OnInt));
    onValue.Invoke(1);
    persistentTarget.reset();
    runtimeTarget.reset();
    EXPECT_EQ(onValue.PersistentListenerCount(), 0u);
    EXPECT_EQ(onValue.RuntimeListenerCount(), 1u);
    onValue.Invoke(2);
    EXPECT_EQ(ObjectListener::heard, (std::vector<std::string>{"p:1", "r:1", "kept:1", "kept:2"}));

    // Dropped when the next one is added, even if the event is never raised.
    auto owner = std::make_unique<ObjectListener>("owner");
    // This listener is never invoked. Its closure has to be released by the AddListener call that
    // comes after its owner dies.
    onValue.AddListener(EventInt::Listener::Owned(owner->GetInstanceId(), [probe = ClosureProbe::Make()](int32_t) {}));
    owner.reset();
    onValue.AddListener(EventInt::Listener::Bind(&kept, &ObjectListener::OnInt));
    EXPECT_EQ(ClosureProbe::released, 1);
}

TEST(TypedEventTest, RuntimeListenersComeAndGoPersistentOnesStay) {
    EventInt onValue;
    std::vector<int> seen;
    struct Sink {
        std::vector<int>* seen;
        void Take(int32_t v) { seen->push_back(v); }
    } sink{&seen};
    // Stores the negated value, so the results tell which kind of listener ran. The 3 gives -3 and
    // then 3, persistent first; 4 and 5 give only -4 and -5, because RemoveAllListeners clears the
    // runtime listeners alone.
    onValue.AddPersistentListener([&](int32_t v) { seen.push_back(-v); });
    onValue.AddListener(EventInt::Listener::Bind(&sink, &Sink::Take));
    onValue.Invoke(3);
    onValue.RemoveListener(EventInt::Listener::Bind(&sink, &Sink::Take));
    onValue.Invoke(4);
    onValue.AddListener(EventInt::Listener::Bind(&sink, &Sink::Take));
    onValue.RemoveAllListeners();
    onValue.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{-3, 3, -4, -5}));
}

TEST(TypedEventTest, ListenerRemovingItselfDuringInvokeIsSafe) {
    EventVoid onEvent;
    int calls = 0;
    struct Once {
        EventVoid* e;
        int* calls;
        void Fire() {
            ++*calls;
            // Removes the entry that is running at this moment; the listener after it must still
            // be called in the same Invoke.
            e->RemoveListener(EventVoid::Listener::Bind(this, &Once::Fire));
        }
    } once{&onEvent, &calls};
    onEvent.AddListener(EventVoid::Listener::Bind(&once, &Once::Fire));
    onEvent.AddListener([&] { ++calls; });
    onEvent.Invoke();
    onEvent.Invoke();
    // The first Invoke calls both listeners and the second only the lambda, which makes 2 + 1.
    // Skipping the lambda after the removal would give 2.
    EXPECT_EQ(calls, 3);
}
