/*
 * Turns attribution calls into JSON rows in the engine's event store and writes the service's
 * answers to the log. SendEvent and LogAdRevenue are static and meet in Store, which does not look
 * at whether Initialize has run. Initialize only records its flags.
 */
#include "services/AttributionManager.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/store/EventStore.h"

// The log line comes before the guard, so repeated calls still log. The public fields are read on
// the first call only, so set them beforehand.
void AttributionManager::Initialize() {
    engine::Log::Message("Initialize " + std::string(engine::TypeName<AttributionManager>()));
    if (started) return;
    // The local service takes the debug flag, the key and id as given; the ad-revenue module starts with it.
    conversionListener = getConversionData;
    started = true;
    if (isDebug) engine::Log::Message("Attribution: debug on, app id '" + appID + "'");
}

namespace {

void Store(const std::string& eventName, const nlohmann::ordered_json& values) {
    // With no current engine there is no store, and the event is dropped without a message.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().GetSubsystem<engine::EventStore>().Append("attribution", eventName, values.dump());
}

}  // namespace

void AttributionManager::SendEvent(const std::string& eventName, const std::vector<std::pair<std::string, int>>& values) {
    // Starting from an object makes an event without values store {} instead of null. A repeated
    // name keeps its last value: a=1 then a=2 stores {"a":2}.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values) p[name] = value;
    Store(eventName, p);
}

void AttributionManager::LogAdRevenue(const std::string& network, double amount, const std::string& currency,
                                      const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::ordered_json p;
    p["network"] = network;
    p["amount"] = amount;
    p["currency"] = currency;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) extra[name] = value;
    p["parameters"] = std::move(extra);
    Store(AD_REVENUE, p);
}

void AttributionManager::OnConversionDataSuccess(const std::string& conversionData) {
    engine::Log::Message("Attribution conversion data: " + conversionData);
}

void AttributionManager::OnConversionDataFail(const std::string& error) {
    engine::Log::Message("Attribution conversion data failed: " + error);
}

void AttributionManager::OnAppOpenAttribution(const std::string& attributionData) {
    engine::Log::Message("Attribution on app open: " + attributionData);
}

void AttributionManager::OnAppOpenAttributionFailure(const std::string& error) {
    engine::Log::Message("Attribution on app open failed: " + error);
}
