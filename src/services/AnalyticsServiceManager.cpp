/*
 * Brings the service up in steps spread over frames, then writes events and user properties to the
 * engine's event store. Initialize leads to OnDependencyChecked on the next frame, which starts
 * FetchData; the answer arrives in OnRemoteAnswer, whose stored callback marks the service ready
 * and announces it. Every LogAnalyticsEvent overload and SetUserProperty build a JSON object and
 * pass it to Forward, the one gate that checks readiness and counts sent and dropped calls. Work
 * that waits for a later frame holds a Ref and checks it again, because the instance may be gone
 * by then.
 */
#include "services/AnalyticsServiceManager.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/EventStore.h"
#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/GameUtils.h"
#include "foundation/sheet/DownloadTextFromWeb.h"
#include "services/AnalyticsManager.h"
#include "services/EngineScoped.h"
#include "services/RemoteConfigManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Largest remote file read; the GET has its own cap.
constexpr std::streamsize MAX_REMOTE_FILE_BYTES = 1 << 20;

// Kept apart from the singleton so that the static setters work before an instance exists.
struct Settings {
    std::string remoteSource;
    std::function<int()> dayOfYear;
};

Settings& TheSettings() {
    static EngineScoped<Settings> settings;
    return settings.Get();
}

int LocalDayOfYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday counts from 0, so 1 January gives 1 and 31 December gives 365, or 366 in a leap
    // year.
    return local.tm_yday + 1;
}

bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

}  // namespace

void AnalyticsServiceManager::SetRemoteConfigSource(std::string fileOrUrl) {
    TheSettings().remoteSource = std::move(fileOrUrl);
}

const std::string& AnalyticsServiceManager::RemoteConfigSource() { return TheSettings().remoteSource; }

void AnalyticsServiceManager::SetDayOfYearSource(std::function<int()> source) {
    TheSettings().dayOfYear = std::move(source);
}

int AnalyticsServiceManager::Today() {
    const auto& source = TheSettings().dayOfYear;
    return source ? source() : LocalDayOfYear();
}

void AnalyticsServiceManager::Initialize() {
    if (started) return;
    // Set before the routine starts, so a second call during the one-frame wait cannot begin a
    // second start-up.
    started = true;
    engine::Log::Message("Initialize " + std::string(engine::TypeName<AnalyticsServiceManager>()));
    // The local service has every dependency: it says so on the next frame, as an SDK would.
    engine::Ref<AnalyticsServiceManager> self(this);
    // The Ref is passed as a parameter, not captured: a coroutine keeps its parameters in its own
    // frame, while captures would stay in the temporary lambda, which is destroyed before the
    // routine resumes.
    engine::StartRoutine(*this, [](engine::Ref<AnalyticsServiceManager> me) -> engine::Routine {
        co_await engine::NextFrame{};
        if (AnalyticsServiceManager* m = me.Get()) m->OnDependencyChecked(DependencyStatus::Available);
    }(self));
}

void AnalyticsServiceManager::OnDependencyChecked(DependencyStatus status) {
    dependencyStatus = status;
    engine::Log::Message("Analytics dependency status: " + std::to_string(static_cast<int>(status)));
    // Any other status ends the start-up here: `initialized` stays false, no fetch is made, and
    // Forward goes on dropping calls.
    if (status != DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all analytics dependencies: " + std::to_string(static_cast<int>(status)));
        return;
    }
    initialized = true;
    engine::Ref<AnalyticsServiceManager> self(this);
    FetchData([self] {
        AnalyticsServiceManager* m = self.Get();
        if (!m) return;
        // Set before the message is raised, so a listener that logs an event in response already
        // finds the service ready.
        m->IsRemoteConfigReady = true;
        Korvane::GameUtils::RaiseMessage(Korvane::AnalyticsServiceMessage{Korvane::AnalyticsAction::Initialized});
        // Once ready, so the property reaches the service instead of being dropped.
        AnalyticsManager::SetUserPropertyDayPlaying();
    });
    engine::Log::Message("Analytics initialized");
}

void AnalyticsServiceManager::FetchData(std::function<void()> successCallback) {
    // One fetch at a time: a request made while another is pending is ignored together with its
    // callback, which is neither stored nor run.
    if (fetchPending) {
        engine::Log::Message("Latest Fetch call still pending.");
        return;
    }
    fetchPending = true;
    onFetched = std::move(successCallback);
    // A copy, so the answer is reported under the source it was asked from even if the setting
    // changes meanwhile.
    const std::string origin = RemoteConfigSource();
    engine::Ref<AnalyticsServiceManager> self(this);
    const auto answer = [self, origin](bool success, const std::string& text) {
        if (AnalyticsServiceManager* m = self.Get()) m->OnRemoteAnswer(success, text, origin);
    };
    if (IsWebAddress(origin)) {
        engine::StartRoutine(*this, Plugins::Ubrix::FetchGoogleSheet::DownloadTextFromWeb::IGetRequest(origin, answer));
        return;
    }
    // A file answers on a later frame, as a service would.
    engine::StartRoutine(*this, [](std::string file, std::function<void(bool, const std::string&)> reply)
                                    -> engine::Routine {
        co_await engine::NextFrame{};
        // Every way out of this routine replies, since only an answer clears `fetchPending`; a
        // silent return would block all later fetches.
        if (file.empty()) {
            reply(false, "no remote configuration source was given");
            co_return;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            reply(false, "cannot read '" + file + "' (missing or unreadable)");
            co_return;
        }
        // One byte more than the limit is requested to tell a full file from an oversized one:
        // 1048576 bytes are accepted, while a read of 1048577 is refused. gcount then gives the
        // real length of a shorter file.
        std::string text(static_cast<size_t>(MAX_REMOTE_FILE_BYTES) + 1, '\0');
        in.read(text.data(), MAX_REMOTE_FILE_BYTES + 1);
        text.resize(static_cast<size_t>(in.gcount()));
        if (text.size() > static_cast<size_t>(MAX_REMOTE_FILE_BYTES)) {
            reply(false, "'" + file + "' is larger than " + std::to_string(MAX_REMOTE_FILE_BYTES) + " bytes");
            co_return;
        }
        reply(true, text);
    }(origin, answer));
}

// Handles success and failure alike up to the end: an empty `why` means the values were read, a
// filled one is kept in `lastProblem` and logged. Both paths run the callback, so start-up also
// completes on the defaults.
void AnalyticsServiceManager::OnRemoteAnswer(bool success, const std::string& text, const std::string& origin) {
    // Cleared before the callback runs, so that the callback may itself start a new fetch.
    fetchPending = false;
    std::string why;
    if (!success) why = "fetch of " + (origin.empty() ? std::string("the remote configuration") : origin) +
                        " failed: " + text;
    else if (RemoteConfigManager::ReadValues(text, origin, why)) why.clear();
    if (why.empty()) {
        engine::Log::Message("Remote data loaded and ready (last fetch time " +
                             std::to_string(engine::Engine::Current().GetClock().UnscaledTime()) + ")");
    } else {
        RemoteConfigManager::lastProblem = why;
        engine::Log::Warning("Remote configuration keeps its defaults: " + why);
    }
    // Moved into a local first: a callback that calls FetchData assigns `onFetched`, and must not
    // replace the function being executed.
    if (auto done = std::move(onFetched)) done();
}

std::string AnalyticsServiceManager::GetConfigValue(const std::string& key) const {
    return RemoteConfigManager::GetConfigValue(key);
}

// Calls made before readiness are counted in `dropped` and lost. `sent` counts the calls that
// passed the gate, whatever Append then returns; that result goes to the caller.
bool AnalyticsServiceManager::Forward(const char* kind, const std::string& name, const std::string& parameters) {
    if (!IsServiceReady()) {
        ++dropped;
        return false;
    }
    ++sent;
    return engine::Engine::Current().GetSubsystem<engine::EventStore>().Append(kind, name, parameters);
}

void AnalyticsServiceManager::LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                                                const std::string& value) {
    Json p;
    p[parameterName] = value;
    Forward("event", eventName, p.dump());
}

void AnalyticsServiceManager::LogAnalyticsEvent(const std::string& eventName, const Parameters& param) {
    // Starts as an explicit object so that an empty list is written as "{}"; a default Json value
    // would be written as "null".
    Json p = Json::object();
    // Parameters keep the order given. A repeated name keeps its first position but takes the last
    // value.
    for (const auto& [name, value] : param) p[name] = value;
    if (!Forward("event", eventName, p.dump()))
        engine::Log::Message("Analytics service is not ready: '" + eventName + "' was dropped");
}

void AnalyticsServiceManager::LogAnalyticsEvent(const std::string& eventName, const IntParameter& param) {
    Json p;
    p[param.name] = param.value;
    Forward("event", eventName, p.dump());
}

void AnalyticsServiceManager::LogAnalyticsEvent(const std::string& eventName, const std::vector<Parameter>& param) {
    Json p = Json::object();
    // The visit stores each value with its own type: text is quoted, the integer 3 stays 3 and the
    // double 0.5 stays 0.5.
    for (const Parameter& one : param) std::visit([&](const auto& v) { p[one.name] = v; }, one.value);
    Forward("event", eventName, p.dump());
}

void AnalyticsServiceManager::LogAnalyticsEvent(const std::string& eventName) { Forward("event", eventName, "{}"); }

void AnalyticsServiceManager::SetUserProperty(const std::string& propertyName, const std::string& property) {
    Json p;
    // The value sits under the fixed key "value", and the property's name takes the place of the
    // event name: a count of 12 is stored as {"value":"12"}.
    p["value"] = property;
    Forward("user_property", propertyName, p.dump());
}
