#pragma once
// The HUD: shows, hides and animates its elements in answer to the level events. It never
// starts or ends a level itself. Between levels: environment progress, settings, play and
// (with a damaged barrier, after the basic tutorial) rebuild; during a level: the progress
// bar; on a win: the victory banner, whose end raises EndGameLevelData; on a death, one real
// second later, the game-over panel.
// Bus: hears StartGameLevel, EndGameLevel, InUpgradeZone, OutUpgradeZone, RebuildBarrier,
// Dead, Revive; raises EndGameLevelData. Clocks: the victory sequence on game time (slowed by
// the win's slow motion), the 0.5 s and 1 s delays on real time.
#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/Singleton.h"
#include "kit/PopScale.h"

class UIManager : public Singleton<UIManager> {
public:
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::GameObject> inventoryBtn;
    engine::Ref<PopScale> environmentProgress;
    engine::Ref<PopScale> settingBtn;
    engine::Ref<PopScale> playBtn;
    engine::Ref<PopScale> rebuildBtn;
    engine::Ref<engine::GameObject> inventoryPanel;
    engine::Ref<PopScale> victoryGroup;
    engine::Ref<engine::Text> victoryLevelText;
    engine::Ref<engine::ParticleEffect> confetti;
    engine::Ref<engine::GameObject> gameOverPanel;
    bool isDoingBarrierTut = false;

    void Start() override;

    // Shows the play button, then CheckBrokenBarrier (the tutorial calls it too).
    void SetPlayAndRebuildBtnActive();
    // After the basic tutorial: the rebuild button shows exactly when a spawnable barrier is damaged.
    void CheckBrokenBarrier();

    void OnStartGameLevel();
    void OnEndGameLevel();
    void OnPlayerDeath();
    void OnPlayerRevive();
    void InUpgradeZone();
    void OutUpgradeZone();

private:
    void EndVictory();
    engine::Sequence victory;
};
