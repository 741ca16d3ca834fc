/*
 * Drives the advertisement facade with a fake adapter in place of a network. A request either goes
 * to the selected adapter, is answered at once when ads are switched off or the level is too low,
 * or, for a video with no adapter, brings up the notice. The tests follow it through the return
 * value, the callback, the calls the fake has noted, the recorded analytics and the log. Remote
 * configuration is static and outlives a test, so the fixture resets it before and after each one.
 */
#include <string>
#include <vector>

#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "services/MediationAdsAdapter.h"
#include "services/RemoteConfigManager.h"
#include "support/FakeAds.h"
#include "support/GameTestWorld.h"

using engine::Log;
using engine::LogLevel;
using Korvane::Ads::AdsNotAvailable;
using Korvane::Ads::Advertisements;
using Korvane::Ads::BannerPosition;
using Korvane::Ads::BannerType;
using Korvane::Ads::SupportedAdvertisers;

namespace {

// The two pointers are borrowed from the singletons and fetched again for each test. The test that
// replaces the engine makes no use of them afterwards.
class AdvertisementsTest : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        RemoteConfigManager::ResetToDefaults();
        ads = Advertisements::Instance();
        notice = AdsNotAvailable::Instance();
        // A template is a name and a function that fills the popup's root; this one adds a single
        // child. The last test clears it to see what happens without one.
        notice->popupTemplate = {
            "Notice", [](engine::GameObject& root) { engine::GameObject::Create("Text", &root.GetTransform()); }};
    }
    void TearDown() override {
        RemoteConfigManager::ResetToDefaults();
        GameTestWorld::TearDown();
    }
    // Selects the fake directly instead of going through Initialize, so no mediation adapter is
    // created beside it. The game object holds the component; the returned pointer is for steering
    // and reading it.
    FakeAds* PlugAdapter() {
        auto* fake = ads->GetGameObject().AddComponent<FakeAds>();
        ads->selectedAdvertiser = fake;
        return fake;
    }
    // Flattens each recorded call into one line, the event followed by its parameters as
    // name=value, so a test can compare order and content in a single check.
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& c : AnalyticsManager::Recorded()) {
            std::string line = c.event;
            for (const auto& [name, value] : c.parameters) line += " " + name + "=" + value;
            out.push_back(line);
        }
        return out;
    }

    Advertisements* ads = nullptr;
    AdsNotAvailable* notice = nullptr;
};

}  // namespace

TEST_F(AdvertisementsTest, WithoutAnAdapterAVideoShowsTheNoticeForASecondOfRealTimeAndNeverCallsBack) {
    ads->typeAdvertiser = SupportedAdvertisers::AppOpenNetwork;  // a network that brings no adapter
    ads->Initialize();
    int calls = 0;
    EXPECT_FALSE(ads->ShowRewardedVideo([&calls](bool) { ++calls; }, "Revive"));
    EXPECT_TRUE(notice->IsShown());
    engine::Time::SetTimeScale(0.0f);  // a paused game does not hold the notice up
    StepSeconds(0.6f);
    // The second request comes at 0.6 s and starts the second afresh. At 1.2 s the notice has had
    // 0.6 s and still stands; at 1.7 s it has had 1.1 s and is gone.
    EXPECT_FALSE(ads->ShowRewardedVideo([&calls](bool) { ++calls; }, "Add_Bonus_Gold"));
    StepSeconds(0.6f);
    EXPECT_TRUE(notice->IsShown()) << "the second request restarted the second";
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->IsShown());
    // Leaves time for a late callback before the count is checked.
    StepSeconds(2.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(notice->GetTransform().ChildCount(), 1u) << "the notice is made once";
    EXPECT_EQ(notice->ShowCount(), 2);
    EXPECT_EQ(ads->LastPlacement(), "Add_Bonus_Gold");
    EXPECT_TRUE(AnalyticsManager::Recorded().empty()) << "no video was asked of any network";
}

TEST_F(AdvertisementsTest, SwitchedOffAdsGrantRewardsAndSkipInterstitialsAtOnce) {
    // An adapter is plugged in so that its empty list proves the switch stopped the requests, not
    // the lack of a network.
    FakeAds* fake = PlugAdapter();
    Advertisements::SetAdsEnabledHook([] { return false; });
    std::vector<bool> rewards;
    EXPECT_FALSE(ads->ShowRewardedVideo([&rewards](bool r) { rewards.push_back(r); }, "Revive"));
    EXPECT_EQ(rewards, std::vector<bool>{true});
    int closed = 0;
    // Well past the default start level of 2, so the interstitial is skipped because of the switch
    // and not the level.
    PlayerSave::SetCurrentGameLevel(5);
    EXPECT_FALSE(ads->ShowInterstitial([&closed] { ++closed; }, "End_Level"));
    EXPECT_EQ(closed, 1);
    ads->ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    EXPECT_TRUE(fake->asked.empty());
    EXPECT_EQ(fake->bannersShown, 0);
    EXPECT_FALSE(notice->IsShown());

    // The switch belongs to the engine boot: a new one starts with ads on.
    engine.reset();
    // The old engine is reset first because a plain assignment would build the new one while the
    // old still existed.
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
    EXPECT_TRUE(Advertisements::AdsEnabled());
}

TEST_F(AdvertisementsTest, InterstitialsWaitForTheStartLevelAndAlwaysCloseOnce) {
    struct Case {
        int storedLevel;
        int startLevel;
        bool adapter;
        bool asked;
    };
    // An interstitial is asked for when there is an adapter and the stored level plus one reaches
    // the start level: 3 + 1 is short of 5, while 4 + 1 meets it. The row with level 1 and no
    // adapter shows that the level alone is not enough.
    const Case cases[] = {
        {0, 2, true, false},  // the first level is skipped with the default start level
        {1, 2, true, true},  {1, 2, false, false}, {3, 5, true, false}, {4, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.storedLevel) + ", start " + std::to_string(c.startLevel));
        AnalyticsManager::ClearRecorded();
        RemoteConfigManager::interstitialStartLevel = c.startLevel;
        PlayerSave::SetCurrentGameLevel(c.storedLevel);
        // Clears the selection of the previous round, so the row without an adapter really runs
        // without one.
        ads->selectedAdvertiser.Reset();
        FakeAds* fake = c.adapter ? PlugAdapter() : nullptr;
        int closed = 0;
        const bool shown = ads->ShowInterstitial([&closed] { ++closed; }, "No_Thanks");
        // The close callback must come exactly once whether or not an ad was shown, so a caller
        // can put its next step there.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(shown, c.asked);
        if (fake) {
            EXPECT_EQ(fake->asked.size(), c.asked ? 1u : 0u);
        }
        // The level parameter is not the game level: it is 1 for stored levels 1 and 4 alike. A
        // skipped interstitial records nothing.
        const std::vector<std::string> expected =
            c.asked ? std::vector<std::string>{"interstitial_show level=1 placement=No_Thanks", "impdau_inter_passed"}
                    : std::vector<std::string>{};
        EXPECT_EQ(Events(), expected);
        if (fake) engine::Destroy(fake);
        // Runs a frame after the fake is destroyed, before the next round adds its own.
        Step();
    }
}

TEST_F(AdvertisementsTest, ARewardedVideoCallsBackOnlyWhenTheRewardIsEarned) {
    FakeAds* fake = PlugAdapter();
    std::vector<bool> rewards;
    EXPECT_TRUE(ads->IsRewardVideoAvailable());
    // True means that the adapter took the request, not that a reward was earned; that comes
    // through the callback.
    EXPECT_TRUE(ads->ShowRewardedVideo([&rewards](bool r) { rewards.push_back(r); }, "Try_Weapon"));
    StepSeconds(1.0f);
    EXPECT_TRUE(rewards.empty()) << "a video closed early never calls back";
    fake->EarnReward();
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"rewarded_video_show level=1 placement=Try_Weapon", "impdau_reward_passed"}));

    AnalyticsManager::ClearRecorded();
    fake->rewardReady = false;
    EXPECT_FALSE(ads->IsRewardVideoAvailable());
    EXPECT_FALSE(ads->ShowRewardedVideo([&rewards](bool r) { rewards.push_back(r); }, "Revive"));
    // A request with no video ready is still recorded, now with level=0 and without the
    // impdau_reward_passed event.
    EXPECT_EQ(Events(), std::vector<std::string>{"rewarded_video_show level=0 placement=Revive"});
    // Still the one reward from the first video: the failed request does not call back, not even
    // with false.
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_FALSE(notice->IsShown()) << "an adapter that has no video shows its own notice";
}

TEST_F(AdvertisementsTest, InitialisationHappensOnceAndNamesUnsupportedNetworks) {
    Log::Capture log;
    ads->Initialize();
    // The second call logs its line again but adds no adapter, hence two lines against one
    // component below.
    ads->Initialize();
    EXPECT_TRUE(ads->initialized);
    size_t initLines = 0;
    for (const auto& e : log.Entries()) initLines += e.text == "Initialize Advertisements" ? 1 : 0;
    EXPECT_EQ(initLines, 2u);
    std::vector<Korvane::Ads::MediationAdsAdapter*> adapters;
    ads->GetGameObject().GetComponents(adapters);
    ASSERT_EQ(adapters.size(), 1u) << "one mediation adapter beside the facade";
    EXPECT_EQ(ads->selectedAdvertiser.Get(), adapters[0]);
    EXPECT_EQ(ads->AdapterName(), "MediationAdsAdapter");

    log.Clear();
    // Fresh components are needed for the other networks, as the shared one is already
    // initialized.
    auto* other = engine::GameObject::Create("other")->AddComponent<Advertisements>();
    other->typeAdvertiser = SupportedAdvertisers::None;
    other->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "advertiser type 0 is not supported"));
    // The warning just checked would otherwise count against the next network, which must give
    // none.
    log.Clear();
    auto* appOpen = engine::GameObject::Create("app open")->AddComponent<Advertisements>();
    appOpen->typeAdvertiser = SupportedAdvertisers::AppOpenNetwork;
    appOpen->Initialize();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the app-open network makes no adapter here, by design";
    EXPECT_TRUE(appOpen->initialized);
}

TEST_F(AdvertisementsTest, BannersGoToTheAdapterOrReportThatThereIsNone) {
    Log::Capture log;
    // With no adapter, hiding still sets the flag, and the next show request clears it even though
    // it ends in an error.
    ads->HideBanner();
    EXPECT_TRUE(ads->hideBanners);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Hide Banners"));
    ads->ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    EXPECT_FALSE(ads->hideBanners);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Banners Available"));

    FakeAds* fake = PlugAdapter();
    ads->ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    ads->HideBanner();
    ads->ContinueConsentFlow();
    EXPECT_EQ(fake->bannersShown, 1);
    EXPECT_EQ(fake->bannersHidden, 1);
    EXPECT_EQ(fake->consentContinued, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Banner loaded from FakeAds"));
}

TEST_F(AdvertisementsTest, ANoticeWithoutAnyTemplateWarnsOnceAndShowsNothing) {
    notice->popupTemplate = {};
    Log::Capture log;
    notice->Show();
    notice->Show();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);

    // The type's template serves an instance without its own.
    AdsNotAvailable::SetDefaultTemplate({"Default", [](engine::GameObject&) {}});
    // The earlier failures are not final: the template is looked up again, so a default set later
    // is picked up.
    notice->Show();
    EXPECT_TRUE(notice->IsShown());
    ASSERT_EQ(notice->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(notice->GetTransform().GetChild(0)->GetGameObject().Name(), "Default");
}
