// The disk refuses the game's writes in the middle of play: the Nth write of a stretch of
// play (a won level with its pick-ups, coins paid into a blocker, an upgrade bought) fails,
// once or for a run of writes, as a full disk and as an I/O error. The game goes on from
// memory, tells the player once, writes what it kept when the disk answers, and ends with
// exactly the progress of the same play on a sound disk.
#include "ScenarioWorld.h"

#include <cstdlib>

#include "engine/store/FaultVfs.h"
#include "engine/store/PrefStore.h"

using engine::FaultError;
using engine::FaultOp;
using engine::FaultPlan;
using engine::FaultVfs;
using scenario::Json;
using scenario::Layout;
using scenario::ScenarioWorld;

namespace {

const char* const PROGRESS_KEYS[] = {"gold", "diamond", "current_game_level", "weapon_global_damage"};

struct Progress {
    std::map<std::string, int> numbers;
    std::string record;
    bool operator==(const Progress&) const = default;
};

Progress OnDisk(const std::string& dir) {
    engine::PrefStore store;
    Progress p;
    if (!store.OpenDirectory(dir).IsOpen()) return p;
    for (const char* key : PROGRESS_KEYS) p.numbers[key] = store.GetInt(key, -1);
    p.record = store.GetString("map_save_data");
    return p;
}

class StorageFaultTest : public ScenarioWorld {
protected:
    void SetUp() override {
        ScenarioWorld::SetUp();
        faultVfs = true;
    }

    // Boots on a fresh directory, arms `plan` once the game runs, plays the stretch, lets
    // the disk answer again and quits; the progress the game showed at the end.
    Progress PlayStretch(const std::string& dir, const FaultPlan& plan) {
        Progress shown;
        if (!Boot(dir)) {
            ADD_FAILURE() << "no boot";
            return shown;
        }
        Run("pref set gold 120 int");
        if (!LoadMain()) return shown;
        FaultVfs::Arm(plan);
        EXPECT_TRUE(WinStandingStill());
        StepSeconds(4.0f);  // the currency flies in
        const Json& at = Layout()["blockers"][0]["position"];
        Run("walkto " + std::to_string(at[0].get<float>()) + " " + std::to_string(at[1].get<float>() - 0.6f));
        StepSeconds(1.5f);  // coins paid one by one
        WalkOnto("StationGun");
        Buy("StationGun", "UpgradeDamage");
        injected = FaultVfs::Injected();
        writes = FaultVfs::Seen(FaultOp::Write);
        during = Run("storage");
        FaultVfs::Heal();
        StepSeconds(2.5f);  // the notice's retry
        after = Run("storage");
        for (const char* key : PROGRESS_KEYS) shown.numbers[key] = PrefInt(key);
        shown.record = Run("pref get map_save_data").value("text", "");
        Close();
        return shown;
    }

    uint32_t injected = 0;
    uint32_t writes = 0;
    Json during, after;
};

}  // namespace

TEST_F(StorageFaultTest, PlayGoesOnThroughRefusedWritesAndEndsWithTheSameProgress) {
    testing_support::TempDir sound;
    const Progress reference = PlayStretch(sound.Path(), FaultPlan{FaultOp::Write, 0, 1, FaultError::IoError});
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(OnDisk(sound.Path()), reference);
    ASSERT_GT(reference.numbers.at("weapon_global_damage"), 0) << "the stretch bought an upgrade";
    ASSERT_GT(writes, 20u);
    // Every write once with HOLDOUT_FULL_FAULT_SWEEP=1; a spread of them otherwise.
    const char* full = std::getenv("HOLDOUT_FULL_FAULT_SWEEP");
    const uint32_t stride = full && std::string(full) == "1" ? 1 : writes / 6 + 1;
    int runs = 0;
    uint32_t faults = 0;
    for (uint32_t nth = 1; nth <= writes; nth += stride) {
        for (const FaultError error : {FaultError::DiskFull, FaultError::IoError}) {
            for (const uint32_t repeat : {1u, 40u}) {
                SCOPED_TRACE("write " + std::to_string(nth) + " of " + std::to_string(writes) + ", " +
                             FaultVfs::ErrorName(error) + " x" + std::to_string(repeat));
                testing_support::TempDir dir;
                const Progress shown = PlayStretch(dir.Path(), FaultPlan{FaultOp::Write, nth, repeat, error});
                ++runs;
                faults += injected;
                EXPECT_EQ(shown, reference) << "the game showed other progress";
                EXPECT_EQ(OnDisk(dir.Path()), reference) << "progress lost or made on disk";
                if (injected == 0) continue;
                // A full disk met once is often answered by folding the log back: no outage then.
                const int outages = during["outages"].get<int>();
                if (error == FaultError::IoError) {
                    EXPECT_GE(outages, 1) << during.dump();
                }
                EXPECT_EQ(after["noticeShows"], outages > 0 ? 1 : 0) << "told once: " << during.dump();
                EXPECT_FALSE(after["holding"].get<bool>()) << "written once the disk answered";
            }
        }
    }
    std::printf("storage fault sweep in play: %d runs over %u writes (every %u), %u faults injected\n", runs, writes,
                stride, faults);
}

TEST_F(StorageFaultTest, AStoreThatCannotOpenStopsTheStartAndTouchesNothing) {
    Boot();
    Run("pref set gold 77 int");
    Close();
    FaultVfs::Arm(FaultPlan{FaultOp::Open, 1, 1, FaultError::IoError});
    EXPECT_FALSE(Boot()) << "the game does not start on a store it cannot open";
    FaultVfs::Heal();
    app.reset();
    EXPECT_EQ(OnDisk(dataDir.Path()).numbers.at("gold"), 77);
}

TEST_F(StorageFaultTest, TheNoticeShowsOnceWhileTheDiskRefusesAndTheKeptValueLandsWhenItAnswers) {
    Boot();
    ASSERT_TRUE(LoadMain());
    FaultVfs::Arm(FaultPlan{FaultOp::Write, 1, 1000000, FaultError::IoError});
    Run("pref set gold 55 int");
    Run("frames 1");
    Json s = Run("storage");
    EXPECT_TRUE(s["noticeShown"].get<bool>()) << s.dump();
    EXPECT_TRUE(s["holding"].get<bool>());
    EXPECT_EQ(PrefInt("gold"), 55) << "the game reads what it kept";
    Run("pref set gold 56 int");
    StepSeconds(5.0f);
    s = Run("storage");
    EXPECT_FALSE(s["noticeShown"].get<bool>()) << "it goes after a while";
    EXPECT_EQ(s["noticeShows"], 1) << "once for the whole outage";
    EXPECT_TRUE(s["holding"].get<bool>()) << "the retries meet the same refusal";
    FaultVfs::Heal();
    StepSeconds(2.5f);
    EXPECT_FALSE(Run("storage")["holding"].get<bool>());
    Close();
    EXPECT_EQ(OnDisk(dataDir.Path()).numbers.at("gold"), 56);
}
