/*
 * Turns game moments into analytics calls: each operation builds its parameters as text and, in
 * most cases, hands them to Send, which passes them to the service if it exists and then files a
 * copy in a bounded in-memory log. Operations that need integers, a stored counter or a user
 * property talk to the service themselves and call Record on their own. The log is shared state
 * reached through TheSink, while the lasting counters live in the preferences. Existence of the
 * service is the only test made here; whether it is ready is decided inside the service, which
 * drops what comes too early.
 */
#include "services/AnalyticsManager.h"

#include "engine/store/Prefs.h"
#include "foundation/PrefKeys.h"
#include "services/AnalyticsEventNames.h"
#include "services/AnalyticsServiceManager.h"
#include "services/AttributionManager.h"
#include "services/EngineScoped.h"

namespace {

namespace Names = AnalyticsEventNames;

// The recent calls and a running count that goes on past the cap: after 300 calls, `calls` holds
// the last 256 and `total` is 300.
struct Sink {
    std::deque<AnalyticsManager::Call> calls;
    uint64_t total = 0;
};

// Held through EngineScoped rather than as a plain static, so the log belongs to one engine boot
// and does not carry over into the next.
Sink& TheSink() {
    static EngineScoped<Sink> sink;
    return sink.Get();
}

// The service when it exists; asking never creates it.
AnalyticsServiceManager* Service() {
    return AnalyticsServiceManager::IsExist() ? AnalyticsServiceManager::Instance() : nullptr;
}

}  // namespace

void AnalyticsManager::Record(Call call) {
    Sink& sink = TheSink();
    // Room is made before the push, so the deque never exceeds MAX_RECORDED: with 256 held, the
    // next call pushes out the oldest one.
    if (sink.calls.size() >= MAX_RECORDED) sink.calls.pop_front();
    sink.calls.push_back(std::move(call));
    ++sink.total;
}

void AnalyticsManager::Send(const char* operation, const char* event,
                            std::vector<std::pair<std::string, std::string>> params) {
    // The service must be given `params` before the next line moves them into the log; in the
    // reverse order it would receive a moved-from list.
    if (AnalyticsServiceManager* service = Service()) service->LogAnalyticsEvent(event, params);
    Record({operation, event, std::move(params)});
}

// Shared by both currencies so that their spend events keep the same parameter names in the same
// order; only the operation and event names differ.
void AnalyticsManager::RecordSpend(const char* operation, const char* event, int volume, const std::string& position,
                                   const std::string& item) {
    Send(operation, event, {{"volume", std::to_string(volume)}, {"position", position}, {"item", item}});
}

void AnalyticsManager::LogEventLevelStart(int level) {
    Send("LogEventLevelStart", Names::LEVEL_START, {{"level", std::to_string(level)}});
}

void AnalyticsManager::LogEventLevelPassed(int level, int time_played) {
    Send("LogEventLevelPassed", Names::LEVEL_WIN, {{"level", std::to_string(level)}, {"time", std::to_string(time_played)}});
    // The user property goes straight to the service and is not recorded, so a passed level adds
    // one entry to Recorded(), not two.
    if (AnalyticsServiceManager* service = Service()) service->SetUserProperty(Names::LEVEL_REACH, std::to_string(level));
}

void AnalyticsManager::LogEventLevelFailed(int level, int time_played) {
    Send("LogEventLevelFailed", Names::LEVEL_LOSE,
         {{"level", std::to_string(level)}, {"time", std::to_string(time_played)}});
}

void AnalyticsManager::LogEventGoldEarn(int volume, const std::string& position) {
    Send("LogEventGoldEarn", Names::GOLD_EARN, {{"volume", std::to_string(volume)}, {"position", position}});
}

void AnalyticsManager::LogEventDiamondEarn(int volume, const std::string& position) {
    Send("LogEventDiamondEarn", Names::DIAMOND_EARN, {{"volume", std::to_string(volume)}, {"position", position}});
}

void AnalyticsManager::LogEventGoldSpend(int volume, const std::string& position, const std::string& item) {
    RecordSpend("LogEventGoldSpend", Names::GOLD_SPEND, volume, position, item);
}

void AnalyticsManager::LogEventDiamondSpend(int volume, const std::string& position, const std::string& item) {
    RecordSpend("LogEventDiamondSpend", Names::DIAMOND_SPEND, volume, position, item);
}

void AnalyticsManager::LogEventShowInterstitial(int level, const std::string& placement) {
    Send("LogEventShowInterstitial", Names::INTERSTITIAL_SHOW,
         {{"level", std::to_string(level)}, {"placement", placement}});
    // Tests that the service exists, not that it is ready, so attribution is still told during
    // start-up while the analytics event is dropped.
    if (Service()) AttributionManager::SendEvent(AttributionEventNames::INTERSTITIAL_SHOW);
}

void AnalyticsManager::LogEventShowReward(int level, const std::string& placement) {
    Send("LogEventShowReward", Names::REWARDED_VIDEO_SHOW, {{"level", std::to_string(level)}, {"placement", placement}});
    if (Service()) AttributionManager::SendEvent(AttributionEventNames::REWARDED_VIDEO_SHOW);
}

// Raises a stored counter and reports its new value. With 4 stored, 5 is written back, sent as the
// integer 5 to both services and recorded as the text "5". Without the service the counter stays
// at 4 and the call is recorded with no parameters.
void AnalyticsManager::ImpdauPassed(const char* operation, const char* event, std::string_view counterKey) {
    AnalyticsServiceManager* service = Service();
    if (!service) {
        Record({operation, event, {}});
        return;
    }
    const int passed = engine::Prefs::GetInt(counterKey, 0) + 1;
    engine::Prefs::SetInt(counterKey, passed);
    // Does not use Send, whose parameters are all text: IntParameter keeps the count a number in
    // the event's JSON.
    service->LogAnalyticsEvent(event, AnalyticsServiceManager::IntParameter{"ImpdauPassed", passed});
    AttributionManager::SendEvent(event, {{"ImpdauPassed", passed}});
    Record({operation, event, {{"ImpdauPassed", std::to_string(passed)}}});
}

void AnalyticsManager::LogEventImpdauInterPassed() {
    ImpdauPassed("LogEventImpdauInterPassed", Names::IMPDAU_INTER_PASSED, PrefKeys::KEY_IMPDAU_INTER_PASSED);
}

void AnalyticsManager::LogEventImpdauRewardPassed() {
    ImpdauPassed("LogEventImpdauRewardPassed", Names::IMPDAU_REWARD_PASSED, PrefKeys::KEY_IMPDAU_REWARD_PASSED);
}

void AnalyticsManager::LogEventClickInterAds() { Send("LogEventClickInterAds", Names::AD_CLICK_INTERSTITIAL, {}); }

void AnalyticsManager::LogEventClickRewardedVideoAds() {
    Send("LogEventClickRewardedVideoAds", Names::AD_CLICK_REWARD, {});
}

void AnalyticsManager::LogEventClickBannerAds() { Send("LogEventClickBannerAds", Names::AD_CLICK_BANNER, {}); }

void AnalyticsManager::LogEventClickAOAAds() { Send("LogEventClickAOAAds", Names::AD_RECORD_IMPRESSION_AOA, {}); }

void AnalyticsManager::SetUserPropertyDayPlaying() {
    AnalyticsServiceManager* service = Service();
    // Leaves before the day is stored, so a later call on the same day, once the service exists,
    // can still count it.
    if (!service) return;
    const int today = AnalyticsServiceManager::Today();
    // The default -1 is no day of the year, so the first run ever is counted as a new day.
    if (engine::Prefs::GetInt(PrefKeys::KEY_LATEST_DAY, -1) == today) return;
    const int days = engine::Prefs::GetInt(PrefKeys::KEY_DAYS_PLAYED, 0) + 1;
    {
        // The count and its day belong together: a raised count without the new day would be
        // raised again by the next call today.
        engine::Prefs::Transaction both;
        engine::Prefs::SetInt(PrefKeys::KEY_DAYS_PLAYED, days);
        engine::Prefs::SetInt(PrefKeys::KEY_LATEST_DAY, today);
    }
    service->SetUserProperty(Names::DAYS_PLAYING, std::to_string(days));
    Record({"SetUserPropertyDayPlaying", Names::DAYS_PLAYING, {{"value", std::to_string(days)}}});
}

void AnalyticsManager::LogEventAdImpression(const std::string& adSource, const std::string& adUnitName, double value,
                                            const std::string& placement, const std::string& countryCode,
                                            const std::string& adFormat) {
    // std::to_string writes a double with six decimals, so a value of 0.0125 is recorded as
    // "0.012500".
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

// This is the live log, not a copy: the next recorded call or ClearRecorded can invalidate
// iterators and the oldest entries, so copy whatever must outlast them.
const std::deque<AnalyticsManager::Call>& AnalyticsManager::Recorded() { return TheSink().calls; }

uint64_t AnalyticsManager::RecordedTotal() { return TheSink().total; }

// Empties the in-memory log only; the counters in the preferences and the service's own sent and
// dropped counts stay as they are.
void AnalyticsManager::ClearRecorded() {
    Sink& sink = TheSink();
    sink.calls.clear();
    sink.total = 0;
}
