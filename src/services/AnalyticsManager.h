#pragma once
// One static operation per analytics event the game sends, with the event and parameter
// names the analytics service expects. Nothing is reported back to a caller.
// PLACEHOLDER sink: no analytics service exists yet, so each call is recorded in memory
// (the last MAX_RECORDED of this engine boot), for tests and the `analytics` console command.
// The analytics work replaces the sink with the service (and keeps the counters it owns).
#include <cstdint>
#include <deque>
#include <string>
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

    // "gold_spend": "volume", "position", "item".
    static void LogEventGoldSpend(int volume, const std::string& position, const std::string& item);
    // "diamond_spend": "volume", "position", "item".
    static void LogEventDiamondSpend(int volume, const std::string& position, const std::string& item);
    // "interstitial_show" / "rewarded_video_show": "level" (1 when the ad was shown, 0 when
    // not), "placement".
    static void LogEventShowInterstitial(int level, const std::string& placement);
    static void LogEventShowReward(int level, const std::string& placement);
    // "impdau_inter_passed" / "impdau_reward_passed". The stored counters they send arrive
    // with the analytics work; the placeholder records the call only.
    static void LogEventImpdauInterPassed();
    static void LogEventImpdauRewardPassed();
    // One ad impression's revenue: "ad_impression_zarnel_ironsource" with "ad_platform",
    // "ad_source", "ad_unit_name", "currency" = "USD", "value" (a double, recorded as text
    // here), "placement", "country_code", "ad_format".
    static void LogEventAdImpression(const std::string& adSource, const std::string& adUnitName, double value,
                                     const std::string& placement, const std::string& countryCode,
                                     const std::string& adFormat);

    // Oldest first.
    static const std::deque<Call>& Recorded();
    // Every call of this boot, including those dropped from Recorded().
    static uint64_t RecordedTotal();
    static void ClearRecorded();

private:
    static void Record(Call call);
    static void RecordSpend(const char* operation, const char* event, int volume, const std::string& position,
                            const std::string& item);
};
