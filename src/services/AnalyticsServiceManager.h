#pragma once
// The connection to the analytics and remote-configuration service. The local back end: the
// dependency check answers on the next frame, every event, parameter and user property is
// appended to the engine's event log (events.db beside the preference store), and the remote
// configuration is read on a later frame from a file (content/remote_config.json) or fetched
// from an http(s) address with the sheet import's GET.
// Events and user properties reach the log only once the service is ready (initialised and
// the remote configuration answered); earlier ones are dropped, not queued. A missing or
// malformed answer keeps the defaults, says why in the log, and still lets the service start:
// the game's analytics must not hang on its tuning.
// Persistent (kept across scene loads). Raises AnalyticsServiceMessage{Initialized} on the
// message router once ready. Runs on real frames (routines).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/korvane/Singleton.h"

class AnalyticsServiceManager : public Korvane::Singleton<AnalyticsServiceManager> {
public:
    enum class DependencyStatus : int32_t { Available = 0, UnavailableOther = 1, UnavailableMissing = 2 };
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // A parameter whose value is an integer and reaches the service as one.
    struct IntParameter {
        std::string name;
        int64_t value = 0;
    };
    // A parameter of any of the service's value kinds (the impression revenue is a double).
    struct Parameter {
        std::string name;
        std::variant<std::string, int64_t, double> value;
    };

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool initialized = false;
    bool IsRemoteConfigReady = false;

    // Where the remote configuration comes from: a file path, or an http(s) address. Set before
    // Initialize (by the program from --remote-config or the content directory).
    static void SetRemoteConfigSource(std::string fileOrUrl);
    static const std::string& RemoteConfigSource();
    // The day of the year (1-366) that counts as today; the local calendar unless set.
    static void SetDayOfYearSource(std::function<int()> source);
    static int Today();

    // Once; the start-up sequence calls it. A second call does nothing.
    void Initialize();
    bool IsServiceReady() const { return initialized && IsRemoteConfigReady; }
    // Asks for the remote values; `successCallback` runs on a later frame once they were read
    // (or the defaults kept).
    void FetchData(std::function<void()> successCallback);
    std::string GetConfigValue(const std::string& key) const;

    void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
    void LogAnalyticsEvent(const std::string& eventName, const Parameters& param);
    void LogAnalyticsEvent(const std::string& eventName, const IntParameter& param);
    void LogAnalyticsEvent(const std::string& eventName, const std::vector<Parameter>& param);
    void LogAnalyticsEvent(const std::string& eventName);
    void SetUserProperty(const std::string& propertyName, const std::string& property);

    // Sent and dropped calls of this instance, for the console.
    uint64_t SentCount() const { return sent; }
    uint64_t DroppedCount() const { return dropped; }
    bool FetchPending() const { return fetchPending; }

private:
    void OnDependencyChecked(DependencyStatus status);
    void OnRemoteAnswer(bool success, const std::string& text, const std::string& origin);
    bool Forward(const char* kind, const std::string& name, const std::string& parameters);

    bool started = false;
    bool fetchPending = false;
    std::function<void()> onFetched;
    uint64_t sent = 0;
    uint64_t dropped = 0;
};
