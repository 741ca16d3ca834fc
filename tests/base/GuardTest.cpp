// Guard posts on environment 0's real map: the level's weapon figures and outfit, hiring at the
// stand, the markers at the cap, the upgrade feedback, and the silence after the player's death.
#include <optional>

#include "MapWorld.h"
#include "base/GuardController.h"
#include "base/GuardPrefab.h"
#include "base/GuardSkin.h"
#include "base/GuardUI.h"
#include "base/GuardWeapon.h"
#include "base/UnlockGuard.h"
#include "combat/Weapon.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "kit/PopScale.h"

using map_test::MapWorld;

namespace {

// 1 << 30 is 1073741824, which still fits a signed 32-bit health value, while one more shift would
// reach the sign bit.
constexpr int32_t UNKILLABLE = 1 << 30;

// Counts one bus event while it lives.
struct BusCount {
    // The constructor and destructor bind the same object and method, so the removal names exactly
    // the observer that was added. The counter must outlive the steps whose events it is to count.
    explicit BusCount(EventID event) : id(event) {
        Observer::Instance().AddObserver(id, CallbackObserverVoid::Bind(this, &BusCount::Hit));
    }
    ~BusCount() { Observer::Instance().RemoveObserver(id, CallbackObserverVoid::Bind(this, &BusCount::Hit)); }
    // The bus holds a binding to this object's address. A copy would never have been added itself,
    // yet its destructor would still ask for a removal, so copying is ruled out.
    BusCount(const BusCount&) = delete;
    BusCount& operator=(const BusCount&) = delete;
    void Hit() { ++calls; }
    int calls = 0;
    EventID id;
};

class GuardTest : public MapWorld {
protected:
    GuardController* Guard(size_t i) const { return map->guard[i].Get(); }
    static Weapon* GunOf(const GuardController& g) { return g.guardWeapon->weapon.Get(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
    // Reads the level back from the saved record, not from the live guard, so a match proves that
    // the change was written. -1 means no record could be read, which keeps that case apart from
    // an unhired post's 0.
    static int32_t StoredLevel(size_t i) {
        std::optional<MapSaveData> r = PlayerSave::DeserializeMapSaveData();
        return r ? r->guardSaveDatas[i].level : -1;
    }
    // A zombie of the pool beside `post` that no gun can kill.
    Zombie* ZombieBeside(const GuardController& post) {
        const glm::vec3 at = post.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 2.0f);
        Zombie* z = map->zombieSpawner->SpawnZombieAt(0, at, nullptr);
        // Both figures are raised together, so current health does not exceed the maximum. The
        // spawner's result may be null and is passed on, which is why callers assert on it.
        if (z) z->health->maximumHealth = z->health->currentHealth = UNKILLABLE;
        return z;
    }
};

}  // namespace

TEST_F(GuardTest, EachLevelMultipliesTheFirstStatsEntryBy1Point2AndTruncatesTheDamage) {
    BuildMap();
    GuardWeapon& holder = *Guard(0)->guardWeapon;
    Weapon& gun = *holder.weapon;
    gun.weaponLocalData.stats = {{10, 2.0f}, {99, 9.0f}};  // only the first entry counts
    // Damage is 10 * 1.2^(level - 1), cut to an integer once at the end: level 3 gives 14.4, so
    // 14, and level 5 gives 20.736, so 20. The level 5 row matters most, because truncating after
    // every level would run 12, 14, 16, 19 and miss by one. Fire rate keeps its fraction: 2 *
    // 1.2^4 = 4.1472.
    const struct {
        int32_t level;
        int32_t damage;
        float fireRate;
    } cases[] = {{1, 10, 2.0f}, {2, 12, 2.4f}, {3, 14, 2.88f}, {5, 20, 4.1472f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The same gun goes through all the rows, so each call has to start again from the stats
        // entry. Scaling the previous local figures instead would drift from the second row on.
        holder.GetWeaponData(c.level);
        EXPECT_EQ(gun.localDamage, c.damage);
        EXPECT_NEAR(gun.localFireRate, c.fireRate, 1e-4f);
    }
}

TEST_F(GuardTest, AGuardRestoredAtALevelWearsItsOutfitAndHoldsItsFiguresAtTheCapNoMarkerShows) {
    StoreRecord([](MapSaveData& r) {
        r.guardSaveDatas[0].level = 2;
        r.guardSaveDatas[1].level = 3;  // environment 0's cap
    });
    BuildMap();
    // The expectations below need level 3 to be the cap and level 2 to lie under it, so a
    // different cap ends the test here.
    ASSERT_EQ(GuardUI::LevelCap(), 3);
    const auto& rifle = db->weaponList[0].stats[0];
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GuardController& g = *Guard(i);
        const int32_t level = static_cast<int32_t>(i) + 2;
        EXPECT_EQ(g.level, level);
        EXPECT_TRUE(Shown(g.model));
        EXPECT_EQ(g.guardSkin->skinnedMesh->Material(), db->guardUpgradeData.upgradeMaterials[level - 1]);
        // One step above level 1 multiplies by 1.2, two steps by 1.2 * 1.2 = 1.44. The materials
        // are indexed from 0, so level 2 wears entry 1 and level 3 entry 2.
        const float m = i == 0 ? 1.2f : 1.44f;
        EXPECT_EQ(GunOf(g)->localDamage, static_cast<int32_t>(static_cast<float>(rifle.damage) * m));
        EXPECT_TRUE(GunOf(g)->isInit && GunOf(g)->isProjectileInit);
        engine::GameObject* stand = GuardPrefab::Stand(g);
        ASSERT_NE(stand, nullptr);
        // Init is called by hand and the stand must be inactive straight after it, with no frame
        // stepped in between.
        stand->GetComponent<UnlockGuard>()->Init();
        EXPECT_FALSE(stand->ActiveSelf()) << "a hired guard's stand goes when it starts";
    }
    EXPECT_TRUE(Shown(Guard(0)->guardUI->unlockedUI));
    EXPECT_FALSE(Shown(Guard(0)->guardUI->notUnlockedUI));
    EXPECT_EQ(Guard(0)->guardUI->textLevel->GetText(), "2");
    EXPECT_FALSE(Shown(Guard(1)->guardUI->unlockedUI)) << "at the cap";
    EXPECT_FALSE(Shown(Guard(1)->guardUI->notUnlockedUI)) << "at the cap";
}

TEST_F(GuardTest, HiringAtTheStandRaisesTheLevelShowsTheFigureWritesTheRecordAndTheStandGoes) {
    StoreRecord();
    BuildMap();
    GuardController& g = *Guard(0);
    engine::GameObject* stand = GuardPrefab::Stand(g);
    ASSERT_NE(stand, nullptr);
    auto* unlock = stand->GetComponent<UnlockGuard>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(g.level, 0);
    EXPECT_FALSE(Shown(g.model));
    EXPECT_TRUE(Shown(g.guardUI->notUnlockedUI));
    EXPECT_FALSE(Shown(g.guardUI->unlockedUI));
    EXPECT_FALSE(GunOf(g)->isInit) << "no gun is made ready for a post nobody holds";

    // The purchase goes through the IUnlockObject interface. Init comes before the cost is read,
    // and upgradeCost[0] is the price that takes a post from level 0 to 1.
    IUnlockObject& sold = *unlock;
    sold.Init();
    EXPECT_EQ(sold.GetUnlockCost(), db->guardUpgradeData.upgradeCost[0]);
    sold.UnlockSuccessfully();
    sold.UnlockSuccessfully();  // a second call while the stand goes buys nothing more
    // No frame has run since the purchase, so the level, figure, marker, record and gun must all
    // have changed inside UnlockSuccessfully itself. A level of 2 here would mean that the second
    // call bought again.
    EXPECT_EQ(g.level, 1);
    EXPECT_TRUE(Shown(g.model));
    EXPECT_TRUE(Shown(g.guardUI->unlockedUI));
    EXPECT_EQ(g.guardUI->textLevel->GetText(), "1");
    EXPECT_EQ(StoredLevel(0), 1);
    EXPECT_EQ(StoredLevel(1), 0);
    EXPECT_TRUE(GunOf(g)->isInit);
    // The full PRE_COUNT is free because the gun has been made ready but has not fired. Its damage
    // is the unscaled entry, since level 1 multiplies by 1.2^0 = 1.
    EXPECT_EQ(GunOf(g)->FreeProjectileCount(), Weapon::PRE_COUNT);
    EXPECT_EQ(GunOf(g)->localDamage, db->weaponList[0].stats[0].damage);
    EXPECT_EQ(g.guardSkin->skinnedMesh->Material(), db->guardUpgradeData.upgradeMaterials[0]);
    // The stand is still shrinking until SHRINK_SECONDS have passed; the extra 0.1 s keeps the
    // check clear of the last frame of the shrink.
    StepSeconds(UnlockGuard::SHRINK_SECONDS + 0.1f);
    EXPECT_FALSE(stand->ActiveSelf());
    EXPECT_FALSE(Shown(g.guardUI->notUnlockedUI)) << "the for-hire ring went with the stand";
}

TEST_F(GuardTest, AnUpgradeShrinksAndGrowsTheGuardIntoHisNewLevelAndAtTheCapTheStationCloses) {
    StoreRecord([](MapSaveData& r) { r.guardSaveDatas[0].level = 2; });
    BuildMap();
    GuardController& g = *Guard(0);
    // A bare object with a PopScale serves as the button group, so its closing can be observed
    // without building the real buttons.
    engine::GameObject* group = engine::GameObject::Create("Buttons");
    auto* pop = group->AddComponent<PopScale>();
    g.guardUI->groupBtn = pop;
    Step();
    // The counter is attached after the frame above, so events raised while the new group settles
    // in are not counted.
    BusCount outs(EventID::OutUpgradeZone);

    // The new level has to be in place before the two feedback calls, because both take the guard
    // and work from the level it holds.
    g.level = 3;  // as the post's button sets it on its reload after the purchase
    g.UpgradeGuardFeedback();
    g.guardUI->MaxLevelFeedback(g);
    // Half of UPGRADE_POP_SECONDS in, the model is below full size and the record still says 2,
    // which shows that the feedback defers the save instead of writing it when called.
    StepSeconds(GuardController::UPGRADE_POP_SECONDS * 0.5f);
    EXPECT_LT(g.model->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(StoredLevel(0), 2) << "written at the pop's midpoint";
    // Together with the half above this makes 2.5 times UPGRADE_POP_SECONDS plus 0.2 s, enough for
    // the model to be back at exactly full size.
    StepSeconds(GuardController::UPGRADE_POP_SECONDS * 2.0f + 0.2f);
    EXPECT_FLOAT_EQ(g.model->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(StoredLevel(0), 3);
    EXPECT_EQ(g.guardUI->textLevel->GetText(), "3");
    EXPECT_EQ(g.guardSkin->skinnedMesh->Material(), db->guardUpgradeData.upgradeMaterials[2]);
    EXPECT_EQ(GunOf(g)->localDamage,
              static_cast<int32_t>(static_cast<float>(db->weaponList[0].stats[0].damage) * 1.44f));
    StepSeconds(pop->scaleDownDuration + 0.2f);
    EXPECT_FALSE(group->ActiveSelf()) << "the station's buttons closed at the cap";
    EXPECT_EQ(outs.calls, 1) << "between levels the HUD gets its play button back";

    // The call goes to guard 0's UI but passes guard 1, still at level 0. The level of the guard
    // passed in decides, so the count must stay at 1.
    g.guardUI->MaxLevelFeedback(*Guard(1));  // a guard below the cap closes nothing
    EXPECT_EQ(outs.calls, 1);
}

TEST_F(GuardTest, NoGuardFiresAfterThePlayerDiesUntilTheRevive) {
    StoreRecord([](MapSaveData& r) {
        r.guardSaveDatas[0].level = 1;
        r.guardSaveDatas[1].level = 1;
    });
    BuildMap();
    AddPlayer(PlayerStartPosition());
    // The zombies cannot be killed, so each guard keeps a target through all three phases.
    // Otherwise the silence after the death could simply mean that there was nothing left to
    // shoot.
    ASSERT_NE(ZombieBeside(*Guard(0)), nullptr);
    ASSERT_NE(ZombieBeside(*Guard(1)), nullptr);
    StepSeconds(1.5f);
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(GunOf(*Guard(i))->LastFired, 0.0f) << "guard " << i << " fights";

    Raise<EventID::Dead>();
    const float deadAt = engine::Time::GameTime();
    StepSeconds(2.0f);
    // A shot at the very moment of the death is allowed, hence "at most"; anything later fails.
    // After the revive the comparison is strict, so an old shot cannot pass for a new one.
    for (size_t i = 0; i < 2; ++i) EXPECT_LE(GunOf(*Guard(i))->LastFired, deadAt) << "guard " << i << " is silent";

    Raise<EventID::Revive>();
    const float revivedAt = engine::Time::GameTime();
    StepSeconds(1.0f);
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(GunOf(*Guard(i))->LastFired, revivedAt) << "guard " << i << " again";
}
