/*
 * Runs the mediation adapter against the local ad network and checks how it loads, retries and
 * closes ads as time is stepped. Start sets the network's settings before it touches the facade,
 * then steps just past the adapter's start delay, so a test begins with the first loads under way.
 * From there a test steps by sums of load latency and retry wait, and reads the adapter's counters
 * and the network's state.
 */
#include <vector>

#include "engine/time/Time.h"
#include "services/Advertisements.h"
#include "services/LocalAdNetwork.h"
#include "services/MediationAdsAdapter.h"
#include "support/GameTestWorld.h"

using Korvane::Ads::AdFormat;
using Korvane::Ads::AdNetworkSettings;
using Korvane::Ads::AdOutcome;
using Korvane::Ads::Advertisements;
using Korvane::Ads::LocalAdNetwork;
using Korvane::Ads::MediationAdsAdapter;

namespace {

class MediationAdsAdapterTest : public testing_support::GameTestWorld {
protected:
    // The facade's adapter over a network with these settings, started and past its first loads.
    MediationAdsAdapter* Start(const AdNetworkSettings& settings) {
        LocalAdNetwork::SetDefaultSettings(settings);
        Advertisements* ads = Advertisements::Instance();
        ads->Initialize();
        auto* adapter = ads->GetGameObject().GetComponent<MediationAdsAdapter>();
        network = LocalAdNetwork::Instance();
        // The extra tenth of a second is part of the first loads' latency: with a latency of 0.5
        // they are still pending when Start returns.
        StepSeconds(MediationAdsAdapter::INIT_DELAY + 0.1f);
        return adapter;
    }
    LocalAdNetwork* network = nullptr;
};

}  // namespace

TEST_F(MediationAdsAdapterTest, LoadsFillAtTheSetShareAndFailedLoadsAreRetriedTenTimesTwoSecondsApart) {
    AdNetworkSettings settings;
    for (auto& f : settings.formats) f.loadLatency = 0.5f;
    settings.formats[static_cast<size_t>(AdFormat::Rewarded)].fillRate = 0.5f;
    settings.formats[static_cast<size_t>(AdFormat::Interstitial)].fillRate = 0.0f;
    MediationAdsAdapter* adapter = Start(settings);
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->initialized);

    // Half the rewarded loads fill: the first comes back empty, its retry fills.
    StepSeconds(0.6f);
    EXPECT_FALSE(adapter->IsRewardVideoAvailable());
    EXPECT_EQ(adapter->currentRetryRewardedVideo, 1);
    // Waits out the retry delay, then the 0.5 second latency of the new load with a little to
    // spare.
    StepSeconds(adapter->reloadTime + 0.6f);
    EXPECT_TRUE(adapter->IsRewardVideoAvailable());
    EXPECT_EQ(adapter->currentRetryRewardedVideo, 0) << "a fill resets the budget";

    // An interstitial that never fills is asked for eleven times in all, then left alone.
    StepSeconds(10 * (adapter->reloadTime + 0.5f) + 1.0f);
    EXPECT_EQ(adapter->currentRetryInterstitial, adapter->maxRetryCount);
    // Nothing is loading any more, which tells giving up from being between two answers.
    EXPECT_FALSE(network->IsLoading(AdFormat::Interstitial));
    EXPECT_FALSE(adapter->IsInterstitialAvailable());
}

// A failed show must still call back, or a caller waiting for the close would hang.
TEST_F(MediationAdsAdapterTest, AnInterstitialThatFailsToShowStillClosesOnceAndGivesTheClockBack) {
    AdNetworkSettings settings;
    for (auto& f : settings.formats) f.loadLatency = 0.1f;
    MediationAdsAdapter* adapter = Start(settings);
    StepSeconds(0.3f);
    ASSERT_TRUE(adapter->IsInterstitialAvailable());
    int closed = 0;
    ASSERT_TRUE(adapter->ShowInterstitial([&closed] { ++closed; }, "End_Level", true, false));
    network->Script(AdFormat::Interstitial, AdOutcome::Fail);  // gone before its half second is up
    StepSeconds(1.0f);
    EXPECT_EQ(closed, 1);
    // A scale of 1 means the show no longer holds the game's time.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(network->IsShowing());
    // Long enough for the retry to load a new ad, and for a second close callback to show up if
    // there were one.
    StepSeconds(5.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(adapter->IsInterstitialAvailable()) << "the retry loaded another";
}
