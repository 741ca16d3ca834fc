/*
 * Asks for privacy consent with time stopped and stores the answer. Both answer buttons end in
 * Answer, which saves, hides, lets time run if it may, and only then resumes the advertising
 * start-up, so that flow finds the answer already stored. Setup hands out the one shared instance,
 * and Start connects the buttons.
 */
#include "ui/ConsentDialog.h"

#include "data/PlayerSave.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/time/Time.h"
#include "services/Advertisements.h"
#include "ui/DialogManager.h"
#include "ui/DialogPrefabs.h"
#include "ui/PathTemplates.h"

namespace Korvane {

ConsentDialog* ConsentDialog::Setup() {
    if (!instance) instance = DialogPrefabs::Load<ConsentDialog>(PathTemplates::CONSENT_DIALOG);
    // Done on each call, not only after a load: callers get an inactive dialog and call Show
    // themselves.
    if (ConsentDialog* d = instance.Get()) d->GetGameObject().SetActive(false);
    return instance.Get();
}

int ConsentDialog::AcceptConsent() { return PlayerSave::AcceptConsent(); }

void ConsentDialog::Start() {
    if (engine::Button* b = buttonYes.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &ConsentDialog::OnClickYes));
    if (engine::Button* b = buttonNo.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &ConsentDialog::OnClickNo));
    if (engine::Button* b = buttonPrivacyPolicy.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &ConsentDialog::OnClickPrivacyPolicy));
}

// No app-open ad manager exists yet, so there is no ResumeFromAds flag to raise here.
void ConsentDialog::ShowHook() { engine::Time::SetTimeScale(0.0f); }

void ConsentDialog::Answer(int value) {
    PlayerSave::SetAcceptConsent(value);
    PlayerSave::SetCanShowConsent(true);
    // Hidden before the count below, which asks whether other panels still need time stopped.
    Hide();
    // Time runs again unless another panel still holds the game paused.
    if (OpenModalCount() == 0) engine::Time::SetTimeScale(1.0f);
    if (Ads::Advertisements::IsExist()) Ads::Advertisements::Instance()->ContinueConsentFlow();
}

void ConsentDialog::OnClickYes() { Answer(1); }
void ConsentDialog::OnClickNo() { Answer(0); }

void ConsentDialog::OnClickPrivacyPolicy() {
    // policyLink stays empty until LoadLinks accepts an address from the content.
    engine::UrlOpener::Open(DialogManager::policyLink.empty() ? DialogManager::DEFAULT_POLICY_LINK
                                                              : DialogManager::policyLink);
}

}  // namespace Korvane
