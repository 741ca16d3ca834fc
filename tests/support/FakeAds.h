#pragma once
// An ad network for tests: says what it is told to, keeps what it was asked, and calls a
// rewarded video's completion only when the test says the reward was earned.
#include <string>
#include <vector>

#include "services/ICustomAds.h"

class FakeAds : public Korvane::Ads::ICustomAds {
public:
    bool rewardReady = true;
    bool interstitialReady = true;
    std::vector<std::string> asked;  // "rewarded:<placement>", "interstitial:<placement>"
    Korvane::Ads::CompleteMethod pendingReward;
    int bannersShown = 0, bannersHidden = 0, consentContinued = 0, initialized = 0;

    void InitializeAds(const Korvane::Ads::PlatformSettings&, bool, bool, bool) override { ++initialized; }
    void ContinueConsentFlow() override { ++consentContinued; }
    bool IsRewardVideoAvailable() override { return rewardReady; }
    bool ShowRewardVideo(Korvane::Ads::CompleteMethod completeMethod, const std::string& placement) override {
        asked.push_back("rewarded:" + placement);
        if (!rewardReady) return false;
        pendingReward = std::move(completeMethod);
        return true;
    }
    bool IsInterstitialAvailable() override { return interstitialReady; }
    bool ShowInterstitial(Korvane::Ads::InterstitialClosed closed, const std::string& placement, bool, bool) override {
        asked.push_back("interstitial:" + placement);
        if (closed) closed();
        return interstitialReady;
    }
    bool IsBannerAvailable() override { return true; }
    void ShowBanner(Korvane::Ads::BannerPosition, Korvane::Ads::BannerType, Korvane::Ads::DisplayResult) override {
        ++bannersShown;
    }
    void HideBanner() override { ++bannersHidden; }

    // The player watched to the end.
    void EarnReward() { Finish(true); }
    // A network that reports a failed video (the facade's own adapters never do).
    void FailReward() { Finish(false); }

private:
    void Finish(bool rewarded) {
        auto reward = std::move(pendingReward);
        pendingReward = nullptr;
        if (reward) reward(rewarded);
    }
};
