#include <any>
#include <string>
#include <vector>

#include "foundation/Events.h"
#include "foundation/Observer.h"
#include "support/GameTestWorld.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::vector<std::any> lastData;
    void OnParam(EventData data) {
        lastData.assign(data.begin(), data.end());
        log->push_back("param");
    }
    void OnVoid() { log->push_back("void"); }
    void OnOther() { log->push_back("other"); }
};

class ObserverTest : public testing_support::GameTestWorld {
protected:
    Observer& bus = Observer::Instance();
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ObserverTest, SameTargetAndMethodRegistersOnce) {
    Listener l{&log, {}};
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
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
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"param", "void"}));
}

TEST_F(ObserverTest, DataArrays) {
    Listener l{&log, {}};
    bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.AddObserver(EventID::Revive, CallbackObserverParam::Bind(&l, &Listener::OnParam));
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
            if (leaves) bus->RemoveObserver(EventID::GoldChange, CallbackObserverVoid::Bind(this, &Member::On));
        }
    };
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
            bus->RemoveAllObserver();
            bus->AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(this, &Reloader::Reload));
            bus->AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(this, &Reloader::Reload));
        }
    } reloader{&bus, &log};
    Listener l{&log, {}};
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&reloader, &Reloader::Reload));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(&l, &Listener::OnParam));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(&l, &Listener::OnVoid));
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"reload"})) << "listeners removed by the reload are not called";
    EXPECT_EQ(bus.CountParam(EventID::EndGameLevel), 1u) << "re-added once, and it survives the clean-up";
    EXPECT_EQ(bus.CountVoid(EventID::EndGameLevel), 0u);
    log.clear();
    bus.Notify(EventID::EndGameLevel);
    EXPECT_EQ(log, (std::vector<std::string>{"reload"}));
}

TEST(TypedEventTest, RuntimeListenersComeAndGoPersistentOnesStay) {
    EventInt onValue;
    std::vector<int> seen;
    struct Sink {
        std::vector<int>* seen;
        void Take(int32_t v) { seen->push_back(v); }
    } sink{&seen};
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
            e->RemoveListener(EventVoid::Listener::Bind(this, &Once::Fire));
        }
    } once{&onEvent, &calls};
    onEvent.AddListener(EventVoid::Listener::Bind(&once, &Once::Fire));
    onEvent.AddListener([&] { ++calls; });
    onEvent.Invoke();
    onEvent.Invoke();
    EXPECT_EQ(calls, 3);
}
