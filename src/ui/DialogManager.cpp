/*
 * Opens the shell's dialogs on request and reads their link settings from JSON. Each Open method
 * fetches its dialog through Setup and shows it, doing nothing if no dialog could be made. The
 * rating prompt also follows from the end-of-level event that Listen subscribes to.
 */
#include "ui/DialogManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/PlayerSave.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/Observer.h"
#include "services/RemoteConfigManager.h"

namespace Korvane {

void DialogManager::Start() { Listen(); }

void DialogManager::Listen() {
    Observer::Instance().AddObserver(EventID::EndGameLevelData,
                                     CallbackObserverVoid::Bind(this, &DialogManager::OnEndGameLevelData));
}

void DialogManager::OnEndGameLevelData() {
    const std::vector<int>& levels = RemoteConfigManager::levelRateGamePopUp;
    if (std::find(levels.begin(), levels.end(), PlayerSave::CurrentGameLevel()) != levels.end()) OpenRateGame();
}

void DialogManager::OpenSettingsGame() {
    if (Korvane::SettingsDialog* d = Korvane::SettingsDialog::Setup()) d->Show();
}

void DialogManager::OpenRateGame() {
    if (Korvane::RateGameDialog* d = Korvane::RateGameDialog::Setup()) d->Show();
}

void DialogManager::OpenConsentFlow() {
    if (Korvane::ConsentDialog* d = Korvane::ConsentDialog::Setup()) d->Show();
}

bool DialogManager::LoadLinks(const std::string& jsonText, const std::string& file, std::string& error) {
    error.clear();
    // Parsing without exceptions gives a discarded value for malformed text, which also fails the
    // object test below.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    auto take = [&](const char* field, const std::string& prefix, std::string& into) {
        const auto it = j.find(field);
        // An absent field is no error; the current value stays.
        if (it == j.end()) return;
        if (!it->is_string()) {
            error += (error.empty() ? "" : "; ") + file + " /" + field + ": not a text";
            return;
        }
        const std::string value = it->get<std::string>();
        // Only an https page (or a package name the store link can carry) leaves the content.
        const std::string url = prefix + value;
        // The full address is checked, prefix included. A field without a prefix must also start
        // with https, so an http policy page is refused.
        std::string why = engine::UrlOpener::Check(url);
        if (why.empty() && prefix.empty() && !value.starts_with("https://")) why = "only https pages are opened";
        if (!why.empty()) {
            error += (error.empty() ? "" : "; ") + file + " /" + field + ": " + why;
            return;
        }
        // The bare value is kept; the prefix served only for the check.
        into = value;
    };
    take("packageName", Korvane::RateGameDialog::STORE_PREFIX, packageName);
    take("policyLink", "", policyLink);
    // False does not mean nothing was taken: one field may have been stored while the other was
    // refused.
    return error.empty();
}

}  // namespace Korvane
