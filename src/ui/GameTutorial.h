#pragma once
// The first-run tutorial on its overlay: move, pay into the first blocker, buy a damage
// upgrade at the gun station, rebuild a smashed barrier; between steps an arrow points at the
// play button. Each step's flag is stored when it is done, so a restart resumes at the step
// that was running. Made by the gameplay only while the basic tutorial is not passed; once no
// step holds the play button it comes back at the end of every level's banner.
// Bus: hears StartGameLevel, EndGameLevelData, InUpgradeZone, RebuildBarrier (while the
// rebuild hint shows). Clock: the 2 s delays on real time.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "kit/PopScale.h"

class Blocker;
class UIManager;
class UpgradeGunInMap;
class UpgradeInMap;

class GameTutorial : public engine::Component {
public:
    static constexpr float STEP_DELAY = 2.0f;  // real seconds

    bool skipTutorial = false;  // from the design data when the overlay is made
    engine::Ref<engine::GameObject> arrowGuideStart;
    engine::Ref<engine::GameObject> transparentPanel;
    engine::Ref<engine::GameObject> dragToMove;
    engine::Ref<engine::GameObject> camTut;
    engine::Ref<engine::GameObject> unlockRoomUITut;
    engine::Ref<engine::GameObject> arrowUpgradeArea;  // world-space, set over the gun station's zone
    engine::Ref<engine::GameObject> arrowUpgradeBtn;   // moved under the damage button when it shows
    engine::Ref<engine::GameObject> rebuildBarrierUITut;
    bool isEndGameLevelShow = false;
    engine::Ref<PopScale> startBtn;
    engine::Ref<UpgradeInMap> upgradeInMap;
    engine::Ref<UpgradeGunInMap> upgradeGunUI;
    engine::Ref<UIManager> manager;  // the HUD (scene data)

    using Action = void (GameTutorial::*)();

    static bool DidTutorial(std::string_view key);
    static void DoCompleteTutorial(std::string_view key);

    void TutorialArrowStart(Action action, bool isActive, bool completed);
    // Stores `key` and runs `action` once the stored level has reached `level`.
    void CompleteTutOnEndGameLevel(int level, std::string_view key, Action action);
    void SetInventoryBtnActive();
    void InventoryBtnActive(bool status);

    void DragToMoveTutorial();
    void CompletedDragToMoveTut();
    void UnlockRoomTutorial();
    void CompletedUnlockRoomTut(Blocker& blocker);
    void UpgradeGunTutorial();
    void InUpgradeZoneTut();
    void CompletedUpgradeGunTut();
    void RebuildBarrierTutorial();
    void CompletedRebuildBarrierTut();

    // The step on show ("move", "openRoom", "upgradeGun", "rebuild"), "arrow" while only the
    // start arrow shows, or "" when none.
    std::string_view RunningStep() const;

    void Start() override;
    void OnDestroy() override;

private:
    void StartBtnOnClick();
    void OnMoveFollowUp();
    void OnEndGameForMove();
    void OnInventoryRoomUnlocked(Blocker& blocker);
    void OnStartGameLevel();
    void OnEndGameLevelData();
    void OnInUpgradeZone();
    void OnUpgradeBtnClicked();
    void OnRebuildDone();
    void ReleasePlayButton();
    // A step hides the play button and brings it back itself.
    bool HoldsPlayButton() const;
    void SetStartBtn(bool visible);
    void Unhook();

    Action startAction = nullptr;
    bool startCompleted = false;
    bool startHooked = false;
    bool moveEndHooked = false;
    bool moveCompleting = false;  // between the first win and the stored move flag
    bool unlockRoomRunning = false;
    bool upgradeRunning = false;
    bool upgradeFocused = false;
    bool rebuildRunning = false;
    bool rebuildHooked = false;  // RebuildBarrier, until the arrow's press after the rebuild
    int damageLevelAtFocus = 0;
    bool levelStarted = false;  // in this scene: before the first, the base is free to play from
    engine::Tween moveDelay;
    engine::Tween roomDelay;
};
