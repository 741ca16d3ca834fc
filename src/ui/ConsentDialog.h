#pragma once
// The privacy-consent dialog: Yes stores "ACCEPT_CONSENT" = 1, No stores 0; either marks it
// answered ("CAN_SHOW_CONSENT"), restarts time, hides and lets the advertising start-up go on.
// The privacy-policy button opens the policy page and leaves the dialog open. Time stands
// still while it shows.
// No bus events.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BaseDialog.h"

namespace Korvane {

class ConsentDialog : public BaseDialog {
public:
    static inline engine::Ref<ConsentDialog> instance;
    engine::Ref<engine::Button> buttonYes;
    engine::Ref<engine::Button> buttonNo;
    engine::Ref<engine::Button> buttonPrivacyPolicy;

    // The single instance, loaded on first use and left hidden.
    static ConsentDialog* Setup();

    static int AcceptConsent();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacyPolicy();

    void Start() override;

protected:
    void ShowHook() override;

private:
    void Answer(int value);
};

}  // namespace Korvane
