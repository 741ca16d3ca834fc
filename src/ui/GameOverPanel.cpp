/*
 * Gives the player two ways out of a lost level. Each enabling writes the level label and arms one
 * delayed call that reveals the no-thanks button; disabling cancels that call and hides the
 * button, so the next showing starts from the same state. Both clicks go through the ads facade,
 * whose callbacks hold a Ref and do nothing if the panel is gone by then.
 */
#include "ui/GameOverPanel.h"

#include <string>

#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPExecutor.h"
#include "services/Advertisements.h"

// Wired when it wakes (the first showing): the frame's input comes before the Start step, so
// a tap in the first frame the panel is seen would find the buttons deaf.
void GameOverPanel::Awake() {
    if (engine::Button* b = revive.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GameOverPanel::OnReviveClick));
    if (engine::Button* b = noThanks.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GameOverPanel::OnNoThanksClick));
}

void GameOverPanel::OnEnable() {
    // The stored level is one less than the number shown: a stored 4 reads "Level 5".
    if (engine::Text* t = level.Get()) t->SetText("Level " + std::to_string(PlayerSave::CurrentGameLevel() + 1));
    showNoThanks.Kill();
    engine::Ref<engine::Button> button = noThanks;
    showNoThanks = engine::DelayedCall(NO_THANKS_DELAY, [button] {
        if (engine::Button* b = button.Get()) {
            b->GetGameObject().SetActive(true);
            b->SetInteractable(true);
        }
    });
}

void GameOverPanel::OnDisable() {
    showNoThanks.Kill();
    if (engine::Button* b = noThanks.Get()) b->GetGameObject().SetActive(false);
}

void GameOverPanel::OnReviveClick() {
    engine::Ref<GameOverPanel> self(this);
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    if (!ads) return;
    // The facade calls back only when the reward was earned.
    ads->ShowRewardedVideo(
        [self](bool) {
            if (GameOverPanel* p = self.Get()) p->Revive();
        },
        "Revive");
}

void GameOverPanel::OnNoThanksClick() {
    // Disabled before the ad is asked for, so a second tap cannot ask for another; the delayed
    // call of the next showing enables it again.
    if (engine::Button* b = noThanks.Get()) b->SetInteractable(false);
    engine::Ref<GameOverPanel> self(this);
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    if (!ads) {
        Replay();
        return;
    }
    ads->ShowInterstitial(
        [self] {
            if (GameOverPanel* p = self.Get()) p->Replay();
        },
        "No_Thanks", true, true);
}

void GameOverPanel::Revive() {
    const PlayerController* player = Tamsk::Utilities::Player();
    const Health* health = player ? player->health.Get() : nullptr;
    // A missing player or health counts as not revivable, and nothing is raised.
    if (health && health->revivable) Raise<EventID::Revive>();
}

void GameOverPanel::Replay() {
    if (GPExecutor* driver = GPExecutor::Instance()) driver->Replay();
}
