#include "services/AnalyticsManager.h"

#include "services/EngineScoped.h"

namespace {

struct Sink {
    std::deque<AnalyticsManager::Call> calls;
    uint64_t total = 0;
};

Sink& TheSink() {
    static EngineScoped<Sink> sink;
    return sink.Get();
}

}  // namespace

void AnalyticsManager::Record(Call call) {
    Sink& sink = TheSink();
    if (sink.calls.size() >= MAX_RECORDED) sink.calls.pop_front();
    sink.calls.push_back(std::move(call));
    ++sink.total;
}

void AnalyticsManager::RecordSpend(const char* operation, const char* event, int volume, const std::string& position,
                                   const std::string& item) {
    Record({operation, event, {{"volume", std::to_string(volume)}, {"position", position}, {"item", item}}});
}

void AnalyticsManager::LogEventGoldSpend(int volume, const std::string& position, const std::string& item) {
    RecordSpend("LogEventGoldSpend", "gold_spend", volume, position, item);
}

void AnalyticsManager::LogEventDiamondSpend(int volume, const std::string& position, const std::string& item) {
    RecordSpend("LogEventDiamondSpend", "diamond_spend", volume, position, item);
}

void AnalyticsManager::LogEventShowInterstitial(int level, const std::string& placement) {
    Record({"LogEventShowInterstitial",
            "interstitial_show",
            {{"level", std::to_string(level)}, {"placement", placement}}});
}

void AnalyticsManager::LogEventShowReward(int level, const std::string& placement) {
    Record({"LogEventShowReward", "rewarded_video_show", {{"level", std::to_string(level)}, {"placement", placement}}});
}

void AnalyticsManager::LogEventImpdauInterPassed() { Record({"LogEventImpdauInterPassed", "impdau_inter_passed", {}}); }

void AnalyticsManager::LogEventImpdauRewardPassed() {
    Record({"LogEventImpdauRewardPassed", "impdau_reward_passed", {}});
}

void AnalyticsManager::LogEventAdImpression(const std::string& adSource, const std::string& adUnitName, double value,
                                            const std::string& placement, const std::string& countryCode,
                                            const std::string& adFormat) {
    Record({"LogEventAdImpression",
            "ad_impression_zarnel_ironsource",
            {{"ad_platform", "IronSource"},
             {"ad_source", adSource},
             {"ad_unit_name", adUnitName},
             {"currency", "USD"},
             {"value", std::to_string(value)},
             {"placement", placement},
             {"country_code", countryCode},
             {"ad_format", adFormat}}});
}

const std::deque<AnalyticsManager::Call>& AnalyticsManager::Recorded() { return TheSink().calls; }

uint64_t AnalyticsManager::RecordedTotal() { return TheSink().total; }

void AnalyticsManager::ClearRecorded() {
    Sink& sink = TheSink();
    sink.calls.clear();
    sink.total = 0;
}
