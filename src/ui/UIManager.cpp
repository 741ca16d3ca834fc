/*
 * Translates level events into which HUD elements are visible. Start subscribes the handlers, and
 * each handler switches elements through the small Show and Close helpers, which skip an unset
 * reference. The rebuild button is decided in CheckBrokenBarrier, called after a win, on leaving
 * the upgrade zone and on a rebuild. A win runs as a timed sequence that ends in EndVictory, where
 * the controls used between levels come back.
 */
#include "ui/UIManager.h"

#include "base/MapManager.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"

namespace {

constexpr float PROGRESS_BAR_DELAY = 0.5f;  // real seconds after a level starts
constexpr float GAME_OVER_DELAY = 1.0f;     // real seconds after the death

void Show(const engine::Ref<engine::GameObject>& o, bool visible) {
    if (engine::GameObject* g = o.Get()) g->SetActive(visible);
}
void Show(const engine::Ref<PopScale>& p, bool visible) {
    if (PopScale* s = p.Get()) s->GetGameObject().SetActive(visible);
}
// Leaves the hiding to PopScale::OnClose, whereas Show with false switches the object off
// directly.
void Close(const engine::Ref<PopScale>& p) {
    if (PopScale* s = p.Get()) s->OnClose();
}
// With no gameplay object this counts as being between levels.
bool InLevel() {
    const GPBase* g = Tamsk::Utilities::Gameplay();
    return g && g->IsInGameplay;
}

}  // namespace

void UIManager::Start() {
    // In base at scene start. The bar is built shown so that it wakes, and listens, with the scene.
    Show(progressBar, false);
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &UIManager::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &UIManager::OnEndGameLevel));
    bus.AddObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(this, &UIManager::InUpgradeZone));
    bus.AddObserver(EventID::OutUpgradeZone, CallbackObserverVoid::Bind(this, &UIManager::OutUpgradeZone));
    bus.AddObserver(EventID::RebuildBarrier, CallbackObserverVoid::Bind(this, &UIManager::CheckBrokenBarrier));
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &UIManager::OnPlayerDeath));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &UIManager::OnPlayerRevive));
}

void UIManager::SetPlayAndRebuildBtnActive() {
    Show(playBtn, true);
    CheckBrokenBarrier();
}

void UIManager::CheckBrokenBarrier() {
    // Before the tutorial is passed the button is left as it is, neither shown nor hidden.
    if (!Tamsk::Utilities::IsPassBasicTutorial()) return;
    bool damaged = false;
    if (const MapManager* map = Tamsk::Utilities::MapManager()) {
        for (const engine::Ref<Barrier>& b : map->barrierListSpawnable) {
            const Barrier* barrier = b.Get();
            const Health* h = barrier ? barrier->health.Get() : nullptr;
            // One damaged barrier is enough; a missing barrier or one without health counts as
            // undamaged.
            if (h && !h->IsFullHealth()) damaged = true;
        }
    }
    Show(rebuildBtn, damaged);
}

void UIManager::OnStartGameLevel() {
    Close(playBtn);
    Close(rebuildBtn);
    Close(environmentProgress);
    Close(settingBtn);
    // The callback holds its own copy of the Ref and so needs nothing from this manager when the
    // delay ends.
    engine::Ref<engine::GameObject> bar = progressBar;
    engine::DelayedCall(PROGRESS_BAR_DELAY, [bar] { Show(bar, true); });
}

void UIManager::OnEndGameLevel() {
    // The saved level counts from zero on screen: a stored 4 reads "Level 5".
    if (engine::Text* t = victoryLevelText.Get())
        t->SetText("Level " + std::to_string(PlayerSave::CurrentGameLevel() + 1));
    PopScale* group = victoryGroup.Get();
    // The waits are taken from the banner's own durations: with 0.5 up and 0.25 down, it starts
    // closing at 0.5 s and EndVictory runs at 0.75 s. Without a banner both are 0 and the steps
    // follow with no wait.
    const float up = group ? group->scaleUpDuration : 0.0f;
    const float down = group ? group->scaleDownDuration : 0.0f;
    engine::Ref<UIManager> self(this);
    // Stops an earlier sequence, whose remaining callbacks could otherwise close the new banner or
    // run EndVictory early.
    victory.Kill();
    victory = engine::NewSequence();
    victory.AppendCallback([self] {
        UIManager* m = self.Get();
        if (!m) return;
        if (engine::ParticleEffect* c = m->confetti.Get()) c->Play();
        Show(m->progressBar, false);
        Show(m->victoryGroup, true);
    });
    victory.AppendInterval(up);
    victory.AppendCallback([self] {
        if (UIManager* m = self.Get()) Close(m->victoryGroup);
    });
    victory.AppendInterval(down);
    victory.AppendCallback([self] {
        if (UIManager* m = self.Get()) m->EndVictory();
    });
}

void UIManager::EndVictory() {
    // Raised before the barriers are checked, so whatever a listener changes during the raise is
    // already seen by the check.
    Raise<EventID::EndGameLevelData>();
    CheckBrokenBarrier();
    Show(environmentProgress, true);
    Show(settingBtn, true);
    // Until both tutorials are passed the play button is not shown here;
    // SetPlayAndRebuildBtnActive is the way that shows it without this test.
    if (Tamsk::Utilities::IsPassLevelTutAndRebuildTut()) Show(playBtn, true);
}

void UIManager::OnPlayerDeath() {
    engine::Ref<UIManager> self(this);
    engine::DelayedCall(GAME_OVER_DELAY, [self] {
        // The manager is looked up again after the delay, and nothing is shown if it is gone.
        UIManager* m = self.Get();
        if (!m) return;
        Show(m->gameOverPanel, true);
        Show(m->progressBar, false);
        Show(m->inventoryBtn, false);
    });
}

void UIManager::OnPlayerRevive() {
    Show(gameOverPanel, false);
    Show(progressBar, true);
    // Death hides this button whatever its state was, so the revive asks whether it should be
    // active at all.
    if (Tamsk::Utilities::IsInventoryBtnActive()) Show(inventoryBtn, true);
}

void UIManager::InUpgradeZone() {
    // During a level these buttons are already closed by OnStartGameLevel.
    if (InLevel()) return;
    Show(playBtn, false);
    Show(rebuildBtn, false);
}

void UIManager::OutUpgradeZone() {
    // Leaving the zone must not bring the buttons back in the middle of a level or of the barrier
    // tutorial.
    if (InLevel() || isDoingBarrierTut) return;
    SetPlayAndRebuildBtnActive();
}
