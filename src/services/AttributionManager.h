#pragma once
// Starts the attribution service and carries the events mirrored to it. The local back end
// appends each event to the engine's event log (kind "attribution"), whether or not the
// analytics service is ready. The conversion and attribution answers only log.
// Persistent (kept across scene loads). Hears and raises no bus events.
#include <string>
#include <utility>
#include <vector>

#include "foundation/korvane/Singleton.h"

class AttributionManager : public Korvane::Singleton<AttributionManager> {
public:
    static constexpr const char* AD_REVENUE = "ad_revenue";

    bool isDebug = false;
    bool getConversionData = false;
    std::string devKey;
    std::string appID;

    void Initialize();
    bool IsStarted() const { return started; }
    bool ListensForConversions() const { return conversionListener; }

    // An event with integer values (none for most).
    static void SendEvent(const std::string& eventName, const std::vector<std::pair<std::string, int>>& values = {});

    // The ad-revenue module: one impression's revenue from a mediation network, with its
    // parameters as text. Stored as the attribution event "ad_revenue".
    static void LogAdRevenue(const std::string& network, double amount, const std::string& currency,
                             const std::vector<std::pair<std::string, std::string>>& parameters);

    void OnConversionDataSuccess(const std::string& conversionData);
    void OnConversionDataFail(const std::string& error);
    void OnAppOpenAttribution(const std::string& attributionData);
    void OnAppOpenAttributionFailure(const std::string& error);

private:
    bool started = false;
    bool conversionListener = false;
};
