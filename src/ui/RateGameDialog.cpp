/*
 * Shows the rating prompt and decides from the chosen star whether Rate leads to the store. Setup
 * loads the one dialog and hides it; Show then opens it unless the saved flag forbids it. A star
 * click redraws the row and updates canRateStore, which OnClickRate reads later, so tapping a star
 * opens nothing by itself.
 */
#include "ui/RateGameDialog.h"

#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "ui/DialogManager.h"
#include "ui/DialogPrefabs.h"
#include "ui/PathTemplates.h"

namespace Korvane {
namespace {

constexpr engine::Color LIT = engine::Color::Hex(0xFFD23F);
constexpr engine::Color UNLIT = engine::Color(0.45f, 0.45f, 0.5f, 1.0f);

}  // namespace

RateGameDialog* RateGameDialog::Setup() {
    if (!instance) instance = DialogPrefabs::Load<RateGameDialog>(PathTemplates::RATE_GAME_DIALOG);
    // Runs on each call, so calling Setup while the dialog is open hides it too.
    if (RateGameDialog* d = instance.Get()) d->GetGameObject().SetActive(false);
    return instance.Get();
}

bool RateGameDialog::CanShowRate() { return PlayerSave::CanShowRate(); }
void RateGameDialog::SetCanShowRate(bool value) { PlayerSave::SetCanShowRate(value); }

void RateGameDialog::Start() {
    obsList.clear();
    for (size_t i = 0; i < starButton.size(); ++i) {
        engine::Button* b = starButton[i].Get();
        if (!b) continue;
        engine::Ref<RateGameDialog> self(this);
        const int index = static_cast<int>(i);
        // Looks the Ref up on each click, so a click after the dialog is destroyed does nothing.
        b->onClick.AddListener([self, index] {
            if (RateGameDialog* d = self.Get()) d->OnStar(index);
        });
        obsList.emplace_back(b);
    }
}

void RateGameDialog::OnStar(int starIndex) {
    UpdateView(starIndex);
    OnCheckStarNumber(starIndex);
}

void RateGameDialog::OnStart() {
    BaseDialog::OnStart();
    // The last index lights the whole row: 4 with five stars.
    UpdateView(static_cast<int>(starButton.size()) - 1);
    canRateStore = true;
}

void RateGameDialog::Show() {
    if (!CanShowRate()) {
        engine::Log::Message("=== CanShowRate: false ===");
        return;
    }
    BaseDialog::Show();  // pauses the game as it shows
}

void RateGameDialog::UpdateView(int starIndex) {
    for (size_t i = 0; i < starButton.size(); ++i) {
        engine::Button* b = starButton[i].Get();
        engine::Image* star = b ? b->GetGameObject().GetComponent<engine::Image>() : nullptr;
        if (!star) continue;
        const bool lit = static_cast<int>(i) <= starIndex;
        star->SetSprite(lit ? yellowStar : grayStar);
        star->SetColor(lit ? LIT : UNLIT);  // the kit draws both sprites as the same star shape
    }
}

void RateGameDialog::OnCheckStarNumber(int starIndex) {
    // With five stars the limit is index 3, so the fourth and fifth pass. The cast comes before
    // the subtraction, so a list shorter than two gives a negative limit instead of wrapping.
    canRateStore = starIndex >= static_cast<int>(starButton.size()) - 2;
}

void RateGameDialog::OnClickRate() {
    if (canRateStore) {
        engine::UrlOpener::Open(std::string(STORE_PREFIX) + DialogManager::packageName);
        // Cleared only on the way to the store, so a low rating leaves the prompt allowed.
        SetCanShowRate(false);
    }
    Hide();  // resumes the game
}

void RateGameDialog::OnClickMaybeLater() { Hide(); }

}  // namespace Korvane
