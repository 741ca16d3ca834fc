#pragma once
// Opens the app shell's dialogs, and the rating prompt by itself at the end of a level's
// victory banner when the stored level (already advanced) is one of the remote list
// `levelRateGamePopUp`. Holds the store package and the privacy-policy address read from
// the content (content/app.json).
// Bus: hears EndGameLevelData. Lives for the process; the bus is emptied when the gameplay
// scene reloads, so the scene builder calls Listen again.
#include <string>

#include "foundation/korvane/Singleton.h"
#include "ui/ConsentDialog.h"
#include "ui/RateGameDialog.h"
#include "ui/SettingsDialog.h"

namespace Korvane {

class DialogManager : public Singleton<DialogManager> {
public:
    static constexpr const char* DEFAULT_PACKAGE_NAME = "com.holdout.game";
    static constexpr const char* DEFAULT_POLICY_LINK = "https://holdout.example.com/privacy";

    static inline std::string packageName = DEFAULT_PACKAGE_NAME;
    static inline std::string policyLink;

    void Start() override;
    // (Re)subscribes to the bus; a second call changes nothing.
    void Listen();

    void OpenSettingsGame();
    void OpenRateGame();
    void OpenConsentFlow();
    Korvane::SettingsDialog* SettingsDialog() { return Korvane::SettingsDialog::Setup(); }
    Korvane::RateGameDialog* RateGameDialog() { return Korvane::RateGameDialog::Setup(); }
    Korvane::ConsentDialog* ConsentDialog() { return Korvane::ConsentDialog::Setup(); }

    // Takes "packageName" and "policyLink" from the JSON text of content/app.json; a value
    // that is missing or unsafe keeps the default, and `error` names it. False on any error.
    static bool LoadLinks(const std::string& jsonText, const std::string& file, std::string& error);

private:
    void OnEndGameLevelData();
};

}  // namespace Korvane
