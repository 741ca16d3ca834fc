#pragma once
// Resource paths of the dialog templates (DialogPrefabs builds them). The confirm and the
// waiting dialog have no template: nothing opens them.
namespace Korvane {

struct PathTemplates {
    static constexpr const char* CONFIRM_DIALOG = "UI/ConfirmDialog";
    static constexpr const char* SETTING_DIALOG = "UI/SettingDialog";
    static constexpr const char* RATE_GAME_DIALOG = "UI/RateGameDialog";
    static constexpr const char* CONSENT_DIALOG = "UI/ConsentDialog";
    static constexpr const char* WAITING_DIALOG = "UI/WaitingDialog";
};

}  // namespace Korvane
