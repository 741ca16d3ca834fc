/*
 * Walks a new player through the base step by step, with stored flags deciding where to resume.
 * Finishing one step calls the next: the move step waits for a won level, then comes the room
 * step, then the gun step; the barrier step runs beside them when a level ends with the first
 * barrier damaged. A step hides the play button, marks itself as running and waits for a listener
 * or a delayed call. ReleasePlayButton asks HoldsPlayButton about those marks before it shows the
 * button again, so a step must change its mark first.
 */
#include "ui/GameTutorial.h"

#include "base/Blocker.h"
#include "base/BlockerUI.h"
#include "base/InteractableInMap.h"
#include "base/MapManager.h"
#include "base/IUpgradeStat.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeGunInMap.h"
#include "base/UpgradeInMap.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameEvents.h"
#include "foundation/PrefKeys.h"
#include "gameplay/GPBase.h"
#include "ui/UIManager.h"

namespace {

constexpr float ARROW_HEIGHT = 2.6f;       // metres over the station's zone
constexpr float ARROW_OVER_BUTTON = 90.0f;  // canvas units above the damage button

void Show(const engine::Ref<engine::GameObject>& o, bool visible) {
    if (engine::GameObject* g = o.Get()) g->SetActive(visible);
}
bool Shown(const engine::Ref<engine::GameObject>& o) {
    const engine::GameObject* g = o.Get();
    return g && g->ActiveSelf();
}
// Null when the map, the index or the reference is missing. Callers take that as nothing to do, so
// a map with fewer blockers skips what needs one.
Blocker* BlockerAt(size_t i) {
    MapManager* map = Tamsk::Utilities::MapManager();
    return map && i < map->blocker.size() ? map->blocker[i].Get() : nullptr;
}
void SetBlockerUI(size_t i, bool on) {
    if (Blocker* b = BlockerAt(i))
        if (BlockerUI* ui = b->blockerUI.Get()) ui->SetBlockerStatus(on);
}
engine::Button* StartButton(const engine::Ref<PopScale>& start) {
    PopScale* p = start.Get();
    return p ? p->GetGameObject().GetComponent<engine::Button>() : nullptr;
}
engine::Button* DamageButton(const engine::Ref<UpgradeGunInMap>& gun) {
    const UpgradeGunInMap* g = gun.Get();
    const UpgradeButton* b = g ? g->upgradeDamageBtn.Get() : nullptr;
    return b ? b->upgradeBtn.Get() : nullptr;
}
void SetControl(bool on) {
    if (PlayerController* p = Tamsk::Utilities::Player()) on ? p->EnableControl() : p->DisableControl();
}
bool InLevel() {
    const GPBase* g = Tamsk::Utilities::Gameplay();
    return g && g->IsInGameplay;
}

}  // namespace

bool GameTutorial::DidTutorial(std::string_view key) { return PlayerSave::DidTutorial(key); }
void GameTutorial::DoCompleteTutorial(std::string_view key) { PlayerSave::DoCompleteTutorial(key); }

void GameTutorial::Start() {
    if (skipTutorial) return;
    if (const UIManager* m = manager.Get()) startBtn = m->playBtn;
    if (!DidTutorial(PrefKeys::DRAG_TO_MOVE_TUTORIAL)) DragToMoveTutorial();
    // Flags are read afresh on each line and a step stores its own only when it is done. With the
    // move flag stored and the room flag not, the room step starts here and the next line, still
    // missing the room flag, leaves the gun step alone.
    if (DidTutorial(PrefKeys::DRAG_TO_MOVE_TUTORIAL) && !DidTutorial(PrefKeys::UNLOCK_ROOM_TUTORIAL)) UnlockRoomTutorial();
    if (DidTutorial(PrefKeys::UNLOCK_ROOM_TUTORIAL) && !DidTutorial(PrefKeys::UPGRADE_GUN_TUTORIAL)) UpgradeGunTutorial();
    SetInventoryBtnActive();
    // Past the basic tutorial only the inventory button needed setting. OnDestroy removes the
    // listeners below all the same, so removing one that was not added has to be harmless.
    if (Tamsk::Utilities::IsPassBasicTutorial()) return;
    if (GPBase* g = Tamsk::Utilities::Gameplay())
        g->onEndGame.AddListener(engine::Event<>::Listener::Bind(this, &GameTutorial::RebuildBarrierTutorial));
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &GameTutorial::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevelData, CallbackObserverVoid::Bind(this, &GameTutorial::OnEndGameLevelData));
    bus.AddObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(this, &GameTutorial::OnInUpgradeZone));
}

void GameTutorial::OnDestroy() {
    moveDelay.Kill();
    roomDelay.Kill();
    Unhook();
    auto& bus = Observer::Instance();
    // Bind is built anew from the same object and method: the removal depends on that pair
    // matching the one that was added.
    bus.RemoveObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &GameTutorial::OnStartGameLevel));
    bus.RemoveObserver(EventID::EndGameLevelData, CallbackObserverVoid::Bind(this, &GameTutorial::OnEndGameLevelData));
    bus.RemoveObserver(EventID::InUpgradeZone, CallbackObserverVoid::Bind(this, &GameTutorial::OnInUpgradeZone));
    bus.RemoveObserver(EventID::RebuildBarrier,
                       CallbackObserverVoid::Bind(this, &GameTutorial::CompletedRebuildBarrierTut));
}

// Listeners on objects that outlive a step (the player, blockers, buttons, the gameplay).
void GameTutorial::Unhook() {
    if (engine::Button* b = StartButton(startBtn))
        b->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::StartBtnOnClick));
    if (PlayerController* p = Tamsk::Utilities::Player())
        p->isMoving.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::CompletedDragToMoveTut));
    if (GPBase* g = Tamsk::Utilities::Gameplay()) {
        g->onEndGame.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::OnEndGameForMove));
        g->onEndGame.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::RebuildBarrierTutorial));
    }
    if (Blocker* b = BlockerAt(0))
        b->onUnlockedRoom.RemoveListener(engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::CompletedUnlockRoomTut));
    if (Blocker* b = BlockerAt(1))
        b->onUnlockedRoom.RemoveListener(engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::OnInventoryRoomUnlocked));
    if (engine::Button* d = DamageButton(upgradeGunUI))
        d->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::OnUpgradeBtnClicked));
}

void GameTutorial::SetStartBtn(bool visible) {
    if (PopScale* p = startBtn.Get()) p->GetGameObject().SetActive(visible);
}

// Arms the next press of the play button: `action` runs on it, while the arrow and the button show
// or hide with `isActive`. A later call replaces an action still waiting, so a press runs the last
// one given. Does nothing once START_TUTORIAL is stored.
void GameTutorial::TutorialArrowStart(Action action, bool isActive, bool completed) {
    if (DidTutorial(PrefKeys::START_TUTORIAL)) return;
    Show(arrowGuideStart, isActive);
    SetStartBtn(isActive);
    startAction = action;
    startCompleted = completed;
    // Calls made before the press share one listener; a second one would run the handler twice for
    // a single press.
    if (startHooked) return;
    if (engine::Button* b = StartButton(startBtn)) {
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GameTutorial::StartBtnOnClick));
        startHooked = true;
    }
}

void GameTutorial::StartBtnOnClick() {
    if (engine::Button* b = StartButton(startBtn))
        b->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::StartBtnOnClick));
    startHooked = false;
    Show(arrowGuideStart, false);
    // Copied out and cleared before the call, so that an action which arms the button again does
    // not have its new action wiped on return.
    const Action action = startAction;
    startAction = nullptr;
    if (action) (this->*action)();
    if (startCompleted) DoCompleteTutorial(PrefKeys::START_TUTORIAL);
}

void GameTutorial::CompleteTutOnEndGameLevel(int level, std::string_view key, Action action) {
    // At least, not exactly: a player who quit between a win and the stored flag would
    // otherwise never get past this step.
    if (PlayerSave::CurrentGameLevel() < level) return;
    DoCompleteTutorial(key);
    if (action) (this->*action)();
}

void GameTutorial::SetInventoryBtnActive() {
    const MapManager* map = Tamsk::Utilities::MapManager();
    const engine::GameObject* third = map && map->room.size() > 2 ? map->room[2].Get() : nullptr;
    // An active third room shows the inventory button at once. Otherwise it stays hidden until the
    // second blocker (index 1) reports its room unlocked.
    if (third && third->ActiveSelf()) {
        InventoryBtnActive(true);
        return;
    }
    InventoryBtnActive(false);
    if (Blocker* b = BlockerAt(1))
        b->onUnlockedRoom.AddListener(engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::OnInventoryRoomUnlocked));
}

void GameTutorial::OnInventoryRoomUnlocked(Blocker& blocker) {
    blocker.onUnlockedRoom.RemoveListener(
        engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::OnInventoryRoomUnlocked));
    InventoryBtnActive(true);
}

void GameTutorial::InventoryBtnActive(bool status) {
    if (const UIManager* m = manager.Get()) Show(m->inventoryBtn, status);
}

// Move step.
void GameTutorial::DragToMoveTutorial() {
    Show(dragToMove, true);
    SetStartBtn(false);
    // The first blocker's display is switched off until the room step switches it on again, so the
    // move hint stands alone.
    SetBlockerUI(0, false);
    if (PlayerController* p = Tamsk::Utilities::Player())
        p->isMoving.AddListener(engine::Event<>::Listener::Bind(this, &GameTutorial::CompletedDragToMoveTut));
}

void GameTutorial::CompletedDragToMoveTut() {
    // The first movement ends the hint but not the step. The move flag is stored later, in
    // OnEndGameForMove, so quitting before a win brings the hint back at the next start.
    if (PlayerController* p = Tamsk::Utilities::Player())
        p->isMoving.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::CompletedDragToMoveTut));
    Show(dragToMove, false);
    TutorialArrowStart(&GameTutorial::OnMoveFollowUp, true, false);
}

void GameTutorial::OnMoveFollowUp() {
    // The listener stays on after a lost level, so a repeated call must not add it again.
    if (moveEndHooked) return;
    if (GPBase* g = Tamsk::Utilities::Gameplay()) {
        g->onEndGame.AddListener(engine::Event<>::Listener::Bind(this, &GameTutorial::OnEndGameForMove));
        moveEndHooked = true;
    }
}

void GameTutorial::OnEndGameForMove() {
    // Set for the length of the delay: HoldsPlayButton reads it, so the play button does not come
    // back before the room step has had its chance to start.
    moveCompleting = true;
    engine::Ref<GameTutorial> self(this);
    moveDelay.Kill();
    moveDelay = engine::DelayedCall(STEP_DELAY, [self] {
        GameTutorial* t = self.Get();
        if (!t) return;
        t->moveCompleting = false;
        // A stored level of 0 means the level was not won. The listener stays hooked and the next
        // end of a level tries again.
        if (PlayerSave::CurrentGameLevel() < 1) return;
        if (GPBase* g = Tamsk::Utilities::Gameplay())
            g->onEndGame.RemoveListener(engine::Event<>::Listener::Bind(t, &GameTutorial::OnEndGameForMove));
        t->moveEndHooked = false;
        // This stores the flag and starts the room step, which marks itself as running. Only then
        // can the release below judge rightly: with enough gold for the blocker the button stays
        // hidden, with too little it comes back.
        t->CompleteTutOnEndGameLevel(1, PrefKeys::DRAG_TO_MOVE_TUTORIAL, &GameTutorial::UnlockRoomTutorial);
        t->ReleasePlayButton();
    });
}

// Open-room step.
void GameTutorial::UnlockRoomTutorial() {
    if (DidTutorial(PrefKeys::UNLOCK_ROOM_TUTORIAL) || unlockRoomRunning) return;
    Blocker* first = BlockerAt(0);
    if (!first) return;
    // Marked before the delay, so the play button is already held while the hint waits, and a
    // second call cannot add the listener twice.
    unlockRoomRunning = true;
    first->onUnlockedRoom.AddListener(engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::CompletedUnlockRoomTut));
    SetStartBtn(false);
    engine::Ref<GameTutorial> self(this);
    roomDelay.Kill();
    roomDelay = engine::DelayedCall(STEP_DELAY, [self] {
        GameTutorial* t = self.Get();
        // The room may have been paid for during the first delay. The mark is then cleared and the
        // hint, with its loss of control, must not appear.
        if (!t || !t->unlockRoomRunning) return;
        Show(t->transparentPanel, true);
        Show(t->unlockRoomUITut, true);
        Show(t->camTut, true);
        SetBlockerUI(0, true);
        SetControl(false);
        // The second half reuses the same handle, so one Kill stops whichever half is pending. It
        // gives back what the first half took: the camera, the panel and the player's control.
        t->roomDelay = engine::DelayedCall(STEP_DELAY, [self] {
            GameTutorial* u = self.Get();
            if (!u) return;
            Show(u->transparentPanel, false);
            Show(u->camTut, false);
            SetControl(true);
            u->ReleasePlayButton();
        });
    });
}

void GameTutorial::CompletedUnlockRoomTut(Blocker& blocker) {
    blocker.onUnlockedRoom.RemoveListener(
        engine::Event<Blocker&>::Listener::Bind(this, &GameTutorial::CompletedUnlockRoomTut));
    // Cleared before the gun step starts, because that step ends in ReleasePlayButton and a stale
    // mark here could keep the button hidden.
    unlockRoomRunning = false;
    DoCompleteTutorial(PrefKeys::UNLOCK_ROOM_TUTORIAL);
    Show(unlockRoomUITut, false);
    if (Shown(camTut)) {
        // Paid within the first two seconds of the hint: its camera and panel go with it.
        roomDelay.Kill();
        Show(transparentPanel, false);
        Show(camTut, false);
        SetControl(true);
    }
    UpgradeGunTutorial();
}

// Upgrade-gun step.
void GameTutorial::UpgradeGunTutorial() {
    if (DidTutorial(PrefKeys::UPGRADE_GUN_TUTORIAL) || upgradeRunning) return;
    MapManager* map = Tamsk::Utilities::MapManager();
    UpgradeGunInMap* gun = map ? map->GetGameObject().GetComponentInChildren<UpgradeGunInMap>(true) : nullptr;
    UpgradeInMap* zone = gun ? gun->GetGameObject().GetComponent<UpgradeInMap>() : nullptr;
    // With no station zone the step does not start and hides nothing; Start tries it again in the
    // next session.
    if (!zone) return;
    // Stored before ReleasePlayButton runs at the end: HoldsPlayButton reads the upgrade's price
    // through this reference, and without it the step would not hold the button.
    upgradeGunUI = gun;
    upgradeInMap = zone;
    upgradeRunning = true;
    SetStartBtn(false);
    if (engine::GameObject* arrow = arrowUpgradeArea.Get()) {
        arrow->GetTransform().SetPosition(zone->GetTransform().Position() + glm::vec3(0, ARROW_HEIGHT, 0));
        arrow->SetActive(true);
    }
    ReleasePlayButton();
}

void GameTutorial::OnInUpgradeZone() {
    // Entering a zone hides the guide arrow but leaves the play button's listener and its pending
    // action in place.
    if (Shown(arrowGuideStart)) Show(arrowGuideStart, false);
    InUpgradeZoneTut();
}

void GameTutorial::InUpgradeZoneTut() {
    // Only the gun station's zone: another station's group has no damage button to press,
    // and the player would be left without control.
    const UpgradeInMap* zone = upgradeInMap.Get();
    if (!upgradeRunning || upgradeFocused || !zone || !zone->InInteractableZone || InLevel()) return;
    engine::Button* damage = DamageButton(upgradeGunUI);
    if (!damage) return;
    // Guards against the zone event arriving again while the button is pointed at, which would add
    // the click listener twice.
    upgradeFocused = true;
    // Kept to tell a purchase from a refusal after the click, since the click itself happens in
    // both cases.
    damageLevelAtFocus = PlayerSave::WeaponGlobalDamageLevel();
    damage->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GameTutorial::OnUpgradeBtnClicked));
    Show(arrowUpgradeArea, false);
    if (engine::GameObject* arrow = arrowUpgradeBtn.Get()) {
        // Drawn with the station's buttons, just above the one to press.
        arrow->GetTransform().SetParent(&damage->GetTransform(), false);
        if (auto* rect = arrow->GetComponent<engine::RectTransform>()) {
            // Both anchors sit at the middle of the button's top edge, so the offset counts
            // upwards from there whatever the button's height.
            rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect->SetAnchoredPosition({0.0f, ARROW_OVER_BUTTON});
        }
        arrow->SetActive(true);
    }
    Show(transparentPanel, true);
    // Control stays off until the damage button is clicked; OnUpgradeBtnClicked gives it back
    // whether or not the purchase went through.
    SetControl(false);
}

void GameTutorial::OnUpgradeBtnClicked() {
    if (engine::Button* d = DamageButton(upgradeGunUI))
        d->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::OnUpgradeBtnClicked));
    upgradeFocused = false;
    Show(arrowUpgradeBtn, false);
    Show(transparentPanel, false);
    SetControl(true);
    // The station refused (gold short): the player walks off with control back and the
    // arrow to the station shows again.
    if (PlayerSave::WeaponGlobalDamageLevel() <= damageLevelAtFocus) {
        Show(arrowUpgradeArea, true);
        ReleasePlayButton();
        return;
    }
    CompletedUpgradeGunTut();
}

void GameTutorial::CompletedUpgradeGunTut() {
    upgradeRunning = false;
    if (UpgradeInMap* zone = upgradeInMap.Get())
        if (PopScale* group = zone->groupBtn.Get()) group->OnClose();
    DoCompleteTutorial(PrefKeys::UPGRADE_GUN_TUTORIAL);
    // While the rebuild hint shows, `isActive` is false, which hides the play button as well as
    // the arrow.
    TutorialArrowStart(nullptr, !Shown(rebuildBarrierUITut), false);
}

// Rebuild step.
void GameTutorial::RebuildBarrierTutorial() {
    if (DidTutorial(PrefKeys::REBUILD_TUTORIAL) || rebuildRunning) return;
    const MapManager* map = Tamsk::Utilities::MapManager();
    const Barrier* first = map && !map->barrierListSpawn.empty() ? map->barrierListSpawn[0].Get() : nullptr;
    const Health* h = first ? first->health.Get() : nullptr;
    // Only the first barrier is looked at. If it is missing or at full health the listener stays
    // on, so a later end of level can still start the step.
    if (!h || h->IsFullHealth()) return;
    if (GPBase* g = Tamsk::Utilities::Gameplay())
        g->onEndGame.RemoveListener(engine::Event<>::Listener::Bind(this, &GameTutorial::RebuildBarrierTutorial));
    rebuildRunning = true;
    // The bus listener outlives the step itself, so it is added once and remembered here.
    if (!rebuildHooked) {
        Observer::Instance().AddObserver(EventID::RebuildBarrier,
                                         CallbackObserverVoid::Bind(this, &GameTutorial::CompletedRebuildBarrierTut));
        rebuildHooked = true;
    }
    SetStartBtn(false);
    Show(rebuildBarrierUITut, true);
    if (UIManager* m = manager.Get()) m->isDoingBarrierTut = true;
}

void GameTutorial::CompletedRebuildBarrierTut() {
    // The listener stays on until the play button's press, so barriers rebuilt after the step also
    // arrive here and are ignored.
    if (!rebuildRunning) return;
    rebuildRunning = false;
    Show(rebuildBarrierUITut, false);
    if (UIManager* m = manager.Get()) m->isDoingBarrierTut = false;
    DoCompleteTutorial(PrefKeys::REBUILD_TUTORIAL);
    // The arrow points at play only when the other base steps are stored and the level's end has
    // been announced. Otherwise the arrow and the button are hidden, and the release below may
    // still bring the button back.
    const bool ready = DidTutorial(PrefKeys::UNLOCK_ROOM_TUTORIAL) && DidTutorial(PrefKeys::UPGRADE_GUN_TUTORIAL) &&
                       isEndGameLevelShow;
    TutorialArrowStart(&GameTutorial::OnRebuildDone, ready, false);
    ReleasePlayButton();
}

void GameTutorial::OnRebuildDone() {
    Observer::Instance().RemoveObserver(EventID::RebuildBarrier,
                                        CallbackObserverVoid::Bind(this, &GameTutorial::CompletedRebuildBarrierTut));
    rebuildHooked = false;
}

void GameTutorial::OnStartGameLevel() {
    isEndGameLevelShow = false;
    levelStarted = true;
}

void GameTutorial::OnEndGameLevelData() {
    isEndGameLevelShow = true;
    ReleasePlayButton();
}

bool GameTutorial::HoldsPlayButton() const {
    // A step that asks for gold holds the button only while the player can pay: one who spent
    // it elsewhere plays on to earn it instead of being stuck in the base.
    const Blocker* first = BlockerAt(0);
    // Exactly enough gold counts as enough: with 50 still to pay, 50 gold holds the button and 49
    // lets the player go and earn more.
    const bool canOpen = first && PlayerSave::Gold() >= first->GoldRemain();
    const UpgradeGunInMap* gun = upgradeGunUI.Get();
    const UpgradeButton* damage = gun ? gun->upgradeDamageBtn.Get() : nullptr;
    const IUpgradeStat* stat = damage ? damage->Stat() : nullptr;
    const bool canUpgrade = stat && PlayerSave::Gold() >= stat->GoldCost;
    return Shown(dragToMove) || moveCompleting || (unlockRoomRunning && canOpen) || (upgradeRunning && canUpgrade) ||
           rebuildRunning;
}

// Once no step holds it, the play button is back between levels: nothing else would show it
// in levels 2 to 4 with every step done.
void GameTutorial::ReleasePlayButton() {
    // After a level has started, the button also waits for EndGameLevelData, so it does not appear
    // between the end of play and that event.
    if (HoldsPlayButton() || InLevel() || (levelStarted && !isEndGameLevelShow)) return;
    // Already on screen: the HUD is not asked to show its buttons a second time.
    if (PopScale* p = startBtn.Get(); p && p->GetGameObject().ActiveSelf()) return;
    if (UIManager* m = manager.Get()) m->SetPlayAndRebuildBtnActive();
}

std::string_view GameTutorial::RunningStep() const {
    if (skipTutorial) return "";
    // The order decides when steps overlap: with the gun step and the rebuild step both running,
    // "upgradeGun" is reported. The arrow comes last because it may show beside a running step.
    if (Shown(dragToMove)) return "move";
    if (unlockRoomRunning) return "openRoom";
    if (upgradeRunning) return "upgradeGun";
    if (rebuildRunning) return "rebuild";
    if (Shown(arrowGuideStart)) return "arrow";
    return "";
}
