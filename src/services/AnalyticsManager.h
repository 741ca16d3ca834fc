#pragma once
// One static operation per analytics event the game sends, with the event and parameter
// names the analytics service expects. Nothing is reported back to a caller. Each call goes
// to the analytics service (AnalyticsServiceManager), and some are mirrored to attribution;
// without the service singleton a call sends nothing and counts nothing.
// Every call is also kept in memory (the last MAX_RECORDED of this engine boot), whether or
// not it reached the service, for tests and the `analytics` console command.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AnalyticsManager {
public:
    struct Call {
        std::string operation;                                        // "LogEventGoldSpend"
        std::string event;                                            // "gold_spend"
        std::vector<std::pair<std::string, std::string>> parameters;  // sent as text
    };
    static constexpr size_t MAX_RECORDED = 256;

    // "level_start": "level".
    static void LogEventLevelStart(int level);
    // "level_win": "level", "time"; then the user property "level_reach" = level.
    static void LogEventLevelPassed(int level, int time_played);
    // "level_lose": "level", "time".
    static void LogEventLevelFailed(int level, int time_played);
    // "gold_earn" / "diamond_earn": "volume", "position".
    static void LogEventGoldEarn(int volume, const std::string& position);
    static void LogEventDiamondEarn(int volume, const std::string& position);
    // "gold_spend": "volume", "position", "item".
    static void LogEventGoldSpend(int volume, const std::string& position, const std::string& item);
    // "diamond_spend": "volume", "position", "item".
    static void LogEventDiamondSpend(int volume, const std::string& position, const std::string& item);
    // "interstitial_show" / "rewarded_video_show": "level" (1 when the ad was shown, 0 when
    // not), "placement"; mirrored to attribution without values.
    static void LogEventShowInterstitial(int level, const std::string& placement);
    static void LogEventShowReward(int level, const std::string& placement);
    // The stored count of interstitials (rewarded videos) shown goes up by one and is sent as
    // "impdau_inter_passed" ("impdau_reward_passed"): "ImpdauPassed" (an integer), also to attribution.
    static void LogEventImpdauInterPassed();
    static void LogEventImpdauRewardPassed();
    // One ad impression's revenue: "ad_impression_zarnel_ironsource" with "ad_platform",
    // "ad_source", "ad_unit_name", "currency" = "USD", "value" (a double, recorded as text
    // here), "placement", "country_code", "ad_format".
    static void LogEventAdImpression(const std::string& adSource, const std::string& adUnitName, double value,
                                     const std::string& placement, const std::string& countryCode,
                                     const std::string& adFormat);
    // "ad_click_interstitial", "ad_click_reward", "ad_click_banner", "ad_OnAdDidRecordImpression_aoa".
    static void LogEventClickInterAds();
    static void LogEventClickRewardedVideoAds();
    static void LogEventClickBannerAds();
    static void LogEventClickAOAAds();
    // Once per calendar day (by day of the year): "days_played" +1, stored with "latest_day",
    // and the user property "days_playing" = the new count.
    static void SetUserPropertyDayPlaying();

    // Oldest first.
    static const std::deque<Call>& Recorded();
    // Every call of this boot, including those dropped from Recorded().
    static uint64_t RecordedTotal();
    static void ClearRecorded();

private:
    static void Record(Call call);
    static void Send(const char* operation, const char* event, std::vector<std::pair<std::string, std::string>> params);
    static void RecordSpend(const char* operation, const char* event, int volume, const std::string& position,
                            const std::string& item);
    static void ImpdauPassed(const char* operation, const char* event, std::string_view counterKey);
};
