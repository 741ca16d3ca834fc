#include "services/AttributionManager.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/store/EventStore.h"

void AttributionManager::Initialize() {
    engine::Log::Message("Initialize " + std::string(engine::TypeName<AttributionManager>()));
    if (started) return;
    // The local service takes the debug flag, the key and id as given; the ad-revenue module starts with it.
    conversionListener = getConversionData;
    started = true;
    if (isDebug) engine::Log::Message("Attribution: debug on, app id '" + appID + "'");
}

void AttributionManager::SendEvent(const std::string& eventName, const std::vector<std::pair<std::string, int>>& values) {
    if (!engine::Engine::HasCurrent()) return;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values) p[name] = value;
    engine::Engine::Current().GetSubsystem<engine::EventStore>().Append("attribution", eventName, p.dump());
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
