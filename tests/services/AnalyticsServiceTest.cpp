/*
 * Drives the analytics calls that game code makes, through the service and into the event store,
 * and checks what they leave in the stored rows, the preferences and the in-memory record. The
 * fixture supplies default remote values, a calendar day the test can move and a temporary
 * directory for the remote file. A test that needs the service names that file first, then
 * initializes and steps frames until the service is ready, because calls made before then are not
 * stored. The remote values are static, so they go back to their defaults both before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/EventStore.h"
#include "engine/store/Prefs.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceManager.h"
#include "services/RemoteConfigManager.h"
#include "support/GameTestWorld.h"
#include "support/TempDir.h"

using nlohmann::json;

namespace {

class AnalyticsServiceTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        RemoteConfigManager::ResetToDefaults();
        // The lambda returns the member's value at the moment of the call, so a test moves the
        // calendar just by assigning `today`.
        AnalyticsServiceManager::SetDayOfYearSource([this] { return today; });
    }
    void TearDown() override {
        RemoteConfigManager::ResetToDefaults();
        GameTestWorld::TearDown();
    }

    // The service on a remote file holding `text`, stepped until it is ready.
    AnalyticsServiceManager* StartService(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the service can read it.
        std::ofstream(remote / "remote_config.json") << text;
        AnalyticsServiceManager::SetRemoteConfigSource(remote / "remote_config.json");
        AnalyticsServiceManager* service = AnalyticsServiceManager::Instance();
        service->Initialize();
        // Readiness takes more than one frame. The limit of ten makes a service that never gets
        // ready fail the check below instead of looping forever.
        for (int i = 0; i < 10 && !service->IsServiceReady(); ++i) Step();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(service->IsServiceReady());
        return service;
    }
    // The stored rows with exactly this name, in the order ReadLast gives them. A name that was
    // never stored yields an empty vector, so check the size before indexing.
    std::vector<engine::EventRow> Stored(const std::string& name) {
        std::vector<engine::EventRow> all, named;
        E().GetSubsystem<engine::EventStore>().ReadLast(0, all);
        for (auto& row : all)
            if (row.name == name) named.push_back(row);
        return named;
    }

    // A plain day number; a test adds one to make it the next day.
    int today = 100;
    testing_support::TempDir remote;
};

}  // namespace

// One bad value rejects the whole text: with ad_capping_time 30 beside inters_start_level -1, the
// capping time stays 0 and does not become 30.
TEST_F(AnalyticsServiceTest, RemoteValuesAreReadWholeOrNotAtAll) {
    // The expected state after one read. The levels tell the two outcomes apart: a successful read
    // without popup_rate_us_level gives 5 to 65 in steps of five, while a rejected read leaves the
    // list empty.
    struct Case {
        std::string text;
        bool read;
        int capping, startLevel;
        bool aoa;
        std::vector<int> levels;
        const char* problem;  // part of the reason when not read
    };
    const std::vector<int> defaultLevels{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    // Grows to 20001 ones, about 40000 characters, so a reason that quoted the whole array would
    // break the 200 character limit checked below.
    std::string manyOnes = "1";
    for (int i = 0; i < 20000; ++i) manyOnes += ",1";
    // The accepted rows show that numbers and booleans may also come as text ("45" is read as 45)
    // and that unknown keys are ignored. In the rejected rows, `problem` names the key at fault or
    // the broken form.
    const Case cases[] = {
        {R"({"ad_capping_time":30,"inters_start_level":4,"enable_aoa_opengame":false,"popup_rate_us_level":"3,7"})",
         true, 30, 4, false, {3, 7}, ""},
        {R"({"ad_capping_time":"45","inters_start_level":"1","enable_aoa_opengame":"true"})", true, 45, 1, true,
         defaultLevels, ""},
        {R"({"popup_rate_us_level":""})", true, 0, 2, true, {}, ""},
        {R"({"aoa_id_tier_1_AND":"x","something_else":1})", true, 0, 2, true, defaultLevels, ""},
        {R"({"ad_capping_time":30,)", false, 0, 2, true, {}, "is not a JSON object"},
        {R"([1,2,3])", false, 0, 2, true, {}, "is not a JSON object"},
        {R"({"ad_capping_time":30,"inters_start_level":-1})", false, 0, 2, true, {}, "\"inters_start_level\""},
        {R"({"ad_capping_time":1.5})", false, 0, 2, true, {}, "\"ad_capping_time\""},
        {R"({"enable_aoa_opengame":"yes"})", false, 0, 2, true, {}, "\"enable_aoa_opengame\""},
        {R"({"ad_capping_time":10,"popup_rate_us_level":"5,x,15"})", false, 0, 2, true, {},
         "\"popup_rate_us_level\""},
        // Found by the remote fuzzer: the reason quoted the whole value.
        {"{\"ad_capping_time\":\"" + std::string(100000, '9') + "\"}", false, 0, 2, true, {},
         "\"ad_capping_time\" must be whole seconds from 0 to 86400, got \"99999"},
        {"{\"enable_aoa_opengame\":[" + manyOnes + "]}", false, 0, 2, true, {}, "got [1,1,"},
    };
    for (const Case& c : cases) {
        // Cut to 100 characters, since one of the texts holds a hundred thousand digits and would
        // flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 100));
        // The values are static, so without this a row would start from what the row before it had
        // read.
        RemoteConfigManager::ResetToDefaults();
        std::string error;
        EXPECT_EQ(RemoteConfigManager::ReadValues(c.text, "remote.json", error), c.read) << error;
        EXPECT_EQ(RemoteConfigManager::interstitialCappingTime, c.capping);
        EXPECT_EQ(RemoteConfigManager::interstitialStartLevel, c.startLevel);
        EXPECT_EQ(RemoteConfigManager::enableShowAOAOpenGame, c.aoa);
        EXPECT_EQ(RemoteConfigManager::levelRateGamePopUp, c.levels);
        // The source name changes only with a successful read, so it tells whether the current
        // values came from the file.
        EXPECT_EQ(RemoteConfigManager::source, c.read ? "remote.json" : RemoteConfigManager::FROM_DEFAULTS);
        if (!c.read) {
            EXPECT_NE(error.find("remote.json"), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
            EXPECT_LT(error.size(), 200u) << "a bounded reason: " << error.substr(0, 200);
        }
    }
    // A second answer replaces the rate-prompt levels instead of listing them twice.
    std::string error;
    ASSERT_TRUE(RemoteConfigManager::ReadValues(R"({"popup_rate_us_level":"2,4"})", "a", error));
    ASSERT_TRUE(RemoteConfigManager::ReadValues(R"({"popup_rate_us_level":"2,4"})", "a", error));
    EXPECT_EQ(RemoteConfigManager::levelRateGamePopUp, (std::vector<int>{2, 4}));
}

// Follows the start frame by frame. The first step sets `initialized`, the second reads the remote
// file and makes the service ready, and the calls made before that second step are lost to the
// store.
TEST_F(AnalyticsServiceTest, EventsBeforeTheServiceIsReadyAreDroppedAndLaterOnesAreStoredWithTheirParameters) {
    // StartService is not used here because it steps until the service is ready, and this test has
    // to look at the state between the two frames.
    std::ofstream(remote / "remote_config.json") << R"({"inters_start_level":5})";
    AnalyticsServiceManager::SetRemoteConfigSource(remote / "remote_config.json");
    AnalyticsServiceManager* service = AnalyticsServiceManager::Instance();
    service->Initialize();
    AnalyticsManager::LogEventLevelStart(1);
    Step();  // the dependency check answers; the file is read a frame later
    EXPECT_TRUE(service->initialized);
    EXPECT_FALSE(service->IsServiceReady());
    EXPECT_EQ(RemoteConfigManager::interstitialStartLevel, 2) << "the defaults hold until the answer";
    AnalyticsManager::LogEventGoldEarn(3, "enemies");
    Step();
    ASSERT_TRUE(service->IsServiceReady());
    EXPECT_EQ(RemoteConfigManager::interstitialStartLevel, 5);

    // One passed level leaves two rows: the level_win event and the level_reach user property.
    AnalyticsManager::LogEventLevelPassed(1, 42);
    AnalyticsManager::LogEventGoldSpend(1, "barrier", "unlock_room");
    EXPECT_TRUE(Stored("level_start").empty()) << "lost, not queued";
    EXPECT_TRUE(Stored("gold_earn").empty());
    ASSERT_EQ(Stored("level_win").size(), 1u);
    // Both sides are parsed, so key order and spacing do not matter, but types do: the level and
    // the time are stored as the texts "1" and "42", not as numbers.
    EXPECT_EQ(json::parse(Stored("level_win")[0].parameters), json::parse(R"({"level":"1","time":"42"})"));
    ASSERT_EQ(Stored("level_reach").size(), 1u);
    EXPECT_EQ(Stored("level_reach")[0].kind, "user_property");
    EXPECT_EQ(json::parse(Stored("gold_spend")[0].parameters),
              json::parse(R"({"volume":"1","position":"barrier","item":"unlock_room"})"));
    // The two dropped are the level start and the gold earned, both logged before the service was
    // ready.
    EXPECT_EQ(service->DroppedCount(), 2u);
    EXPECT_EQ(AnalyticsManager::RecordedTotal(), 5u) << "every call is kept in memory, sent or not";
}

// Starting the service already counts the first day: days_played is 1 and latest_day is 100 before
// the test makes a call of its own. A later call counts again only when the day differs from
// latest_day.
TEST_F(AnalyticsServiceTest, DaysPlayedCountOncePerCalendarDay) {
    StartService("{}");
    EXPECT_EQ(engine::Prefs::GetInt("days_played"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("latest_day"), 100);
    AnalyticsManager::SetUserPropertyDayPlaying();  // the same day again
    EXPECT_EQ(engine::Prefs::GetInt("days_played"), 1);
    today = 101;
    AnalyticsManager::SetUserPropertyDayPlaying();
    EXPECT_EQ(engine::Prefs::GetInt("days_played"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("latest_day"), 101);
    const auto rows = Stored("days_playing");
    // One row from the start and one from day 101, so the repeated call on day 100 stored nothing.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(json::parse(rows[1].parameters)["value"], "2");
}

TEST_F(AnalyticsServiceTest, ShownAdsCountInTheStoreAndReachAnalyticsAndAttributionAsIntegers) {
    // A count left from earlier play: the next interstitial must continue from 6 to 7, while the
    // rewarded counter, which has no key yet, starts at 1.
    engine::Prefs::SetInt("impdau_inter_passed", 6);
    StartService("{}");
    AnalyticsManager::LogEventShowInterstitial(1, "End_Level");
    AnalyticsManager::LogEventImpdauInterPassed();
    AnalyticsManager::LogEventImpdauRewardPassed();
    EXPECT_EQ(engine::Prefs::GetInt("impdau_inter_passed"), 7);
    EXPECT_EQ(engine::Prefs::GetInt("impdau_reward_passed"), 1);
    const auto inter = Stored("impdau_inter_passed");
    ASSERT_EQ(inter.size(), 2u) << "to analytics and to attribution";
    // The order matters to the checks by index: the analytics row is written first, the
    // attribution row second.
    EXPECT_EQ(inter[0].kind, "event");
    EXPECT_EQ(inter[1].kind, "attribution");
    // The count has to be the number 7; the text "7" would not compare equal.
    for (const auto& row : inter) EXPECT_EQ(json::parse(row.parameters), json::parse(R"({"ImpdauPassed":7})"));
    const auto shows = Stored("interstitial_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(json::parse(shows[0].parameters), json::parse(R"({"level":"1","placement":"End_Level"})"));
    EXPECT_EQ(shows[1].kind, "attribution");
    // The attribution row for a shown interstitial carries no parameters, unlike the one for the
    // passed count above.
    EXPECT_EQ(shows[1].parameters, "{}");

    // An impression's revenue keeps its kinds: text stays text, the value a double.
    AnalyticsServiceManager::Instance()->LogAnalyticsEvent(
        "ad_impression_zarnel_ironsource",
        std::vector<AnalyticsServiceManager::Parameter>{{"ad_platform", std::string("IronSource")}, {"value", 0.0125}});
    const auto impression = Stored("ad_impression_zarnel_ironsource");
    // A single row: an event logged directly on the service gets no attribution copy.
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(json::parse(impression[0].parameters), json::parse(R"({"ad_platform":"IronSource","value":0.0125})"));
}

// Instance() is deliberately not called here, as it would create the service whose absence is
// being tested.
TEST_F(AnalyticsServiceTest, WithoutTheServiceNothingIsSentOrCounted) {
    AnalyticsManager::LogEventImpdauRewardPassed();
    AnalyticsManager::SetUserPropertyDayPlaying();
    // HasKey tells a counter that was never written from one written as zero, which GetInt alone
    // might not.
    EXPECT_FALSE(engine::Prefs::HasKey("impdau_reward_passed"));
    EXPECT_FALSE(engine::Prefs::HasKey("days_played"));
    EXPECT_EQ(E().GetSubsystem<engine::EventStore>().RowCount(), 0);
    EXPECT_FALSE(AnalyticsServiceManager::IsExist()) << "a call creates no service";
}

TEST_F(AnalyticsServiceTest, AMissingRemoteFileKeepsTheDefaultsSaysWhyAndStillStartsTheService) {
    // Capturing starts before the service does, so the warning about the file cannot be missed.
    engine::Log::Capture log;
    AnalyticsServiceManager::SetRemoteConfigSource(remote / "absent.json");
    AnalyticsServiceManager* service = AnalyticsServiceManager::Instance();
    service->Initialize();
    // One frame more than the two a start takes when the file is there.
    Step(3);
    EXPECT_TRUE(service->IsServiceReady());
    EXPECT_EQ(RemoteConfigManager::source, RemoteConfigManager::FROM_DEFAULTS);
    EXPECT_EQ(RemoteConfigManager::interstitialStartLevel, 2);
    // The kept problem must hold the full path, while the log line is only checked for the file
    // name.
    EXPECT_NE(RemoteConfigManager::lastProblem.find(remote / "absent.json"), std::string::npos)
        << RemoteConfigManager::lastProblem;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "absent.json"));
}
