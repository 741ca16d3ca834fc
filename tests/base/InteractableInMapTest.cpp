/*
 * Drives zones with a real trigger box and kinematic walkers, and checks what they report when
 * someone steps in or out. Moving a walker and stepping the world makes the zone raise
 * InUpgradeZone or OutUpgradeZone on the bus, where the fixture's log counts them, while the
 * zone's flag and highlight frame are read directly. Other cases follow a zone that is hidden
 * during a level, through its delayed return, and the wardrobe, whose inventory hook must run
 * after the zone's own event.
 */
#include "MapWorld.h"
#include "base/InteractableInMap.h"
#include "base/Locker.h"
#include "base/LockerPrefab.h"
#include "data/MapLayoutData.h"
#include "engine/time/Time.h"
#include "kit/PopScale.h"

using map_test::MapWorld;

namespace {

struct ZoneLog {
    int in = 0;
    int out = 0;
    void In() { ++in; }
    void Out() { ++out; }
};

class InteractableInMapTest : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        Observer& bus = Observer::Instance();
        bus.AddObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(&log, &ZoneLog::In));
        bus.AddObserver(EventID::OutUpgradeZone, CallbackObserverVoid::Bind(&log, &ZoneLog::Out));
    }

    // A 2 x 2 zone at the origin, made inactive when `active` is false.
    InteractableInMap* Zone(bool hiddenInCombat, bool active = true) {
        // The zone is put together inside the prefab's builder, so Instantiate returns it
        // complete. Its highlight frame starts inactive, so finding it active later proves that
        // the zone switched it on.
        engine::GameObject* o =
            engine::Instantiate(engine::Prefab{"Zone", [hiddenInCombat](engine::GameObject& root) {
                                                   root.AddComponent<PopScale>();
                                                   auto* box = root.AddComponent<engine::BoxCollider>();
                                                   box->SetIsTrigger(true);
                                                   // Centred on the origin, the box covers -1 to 1 in x
                                                   // and z, so a walker at x = 0.5 is inside and one at
                                                   // x = 10 well outside.
                                                   box->SetSize({2, 1, 2});
                                                   root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                                                   auto* zone = root.AddComponent<InteractableInMap>();
                                                   zone->deActiveWhenCombat = hiddenInCombat;
                                                   engine::GameObject* frame =
                                                       engine::GameObject::Create("Frame", &root.GetTransform());
                                                   frame->SetActive(false);
                                                   zone->frameHighlight = frame;
                                               }});
        // The zone is switched off before any frame is stepped, so a caller can begin a level
        // first and enable the zone afterwards.
        if (!active) o->SetActive(false);
        return o->GetComponent<InteractableInMap>();
    }

    engine::GameObject* Walker(int layer) {
        engine::GameObject* o = engine::GameObject::Create("walker");
        o->SetLayer(layer);
        // Walkers start far outside the zone, so entering it is a change that the test makes
        // itself by moving them.
        o->GetTransform().SetPosition({10, 0, 0});
        o->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    }

    ZoneLog log;
};

}  // namespace

TEST_F(InteractableInMapTest, OnlyThePlayerStandingInTheZoneCounts) {
    InteractableInMap* zone = Zone(false);
    engine::GameObject* zombie = Walker(GameLayers::ENEMIES);
    engine::GameObject* walker = Walker(GameLayers::PLAYER);
    Step();
    // The zombie goes in first and stays there for the rest of the test. Entering and leaving must
    // therefore follow the player's layer, not whether the box is empty: the flag clears at the
    // end with the zombie still inside.
    zombie->GetTransform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(log.in, 0) << "a zombie is no customer";
    walker->GetTransform().SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(log.in, 1);
    EXPECT_TRUE(zone->InInteractableZone);
    EXPECT_TRUE(zone->frameHighlight->ActiveSelf());
    walker->GetTransform().SetPosition({10, 0, 0});
    Step(2);
    EXPECT_EQ(log.out, 1) << "leaving is told even by a zone that sells nothing";
    EXPECT_FALSE(zone->InInteractableZone);
    EXPECT_FALSE(zone->frameHighlight->ActiveSelf());
}

TEST_F(InteractableInMapTest, AZoneHiddenInCombatClosesForTheLevelAndComesBackAfterIt) {
    InteractableInMap* zone = Zone(true, false);
    engine::GameObject& o = zone->GetGameObject();
    // The level begins while the zone is inactive, so the closing below has to come from the
    // zone's being enabled during a level.
    gameplay->OnStartGame();
    o.SetActive(true);  // enabled in the middle of a level
    StepSeconds(0.5f);
    EXPECT_FALSE(o.ActiveSelf()) << "closed at once";

    gameplay->OnEndGame();
    Raise<EventID::EndGameLevel>();
    // With game time stopped, the return can only be timed on real time. 2.9 s is just short of
    // the 3 s delay, and the further 0.2 s makes 3.1 s.
    engine::Time::SetTimeScale(0.0f);  // paused
    StepSeconds(2.9f);
    EXPECT_FALSE(o.ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(o.ActiveSelf()) << "3 real seconds after the level, paused or not";
    // Game time has to run again before the next level, and must not stay stopped for whatever
    // runs afterwards.
    engine::Time::SetTimeScale(1.0f);

    Raise<EventID::StartGameLevel>();
    StepSeconds(0.5f);
    EXPECT_FALSE(o.ActiveSelf()) << "the next level closes it";
}

TEST_F(InteractableInMapTest, TheWardrobeOpensTheInventoryAfterTheZonesOwnResponse) {
    // inBefore starts at -1 so that a hook that never ran differs from one that ran before the bus
    // event, which would leave 0.
    int opened = 0, inBefore = -1;
    Locker::SetOpenSkinTab([&] {
        ++opened;
        inBefore = log.in;
    });
    engine::GameObject* room = engine::GameObject::Create("Room");
    Locker* locker = LockerPrefab::Build(room->GetTransform(), LayoutPoint{0.0f, 0.0f});
    engine::GameObject* walker = Walker(GameLayers::PLAYER);
    Step();
    walker->GetTransform().SetPosition({0.3f, 0, 0});
    Step(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(inBefore, 1) << "InUpgradeZone is raised first";
    EXPECT_TRUE(locker->frameHighlight->ActiveSelf());
    walker->GetTransform().SetPosition({10, 0, 0});
    Step(2);
    EXPECT_EQ(log.out, 1);
    EXPECT_EQ(opened, 1) << "leaving opens nothing";
    // The hook is static and captures this test's locals by reference, so it must be cleared
    // before they go out of scope.
    Locker::SetOpenSkinTab({});
}
