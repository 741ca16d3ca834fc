#pragma once
// PLACEHOLDER for the first-run tutorial (its steps, arrows and stored flags are a later
// issue). The gameplay makes it while the basic tutorial is not passed; all it does is what the
// HUD waits on the tutorial for between levels: bring the play button back once a level's end
// has been shown, so levels 1 to 4 can be played before the real steps exist. It writes no
// tutorial flag, so the real tutorial starts from the beginning when it lands.
// Bus: hears EndGameLevelData.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

class UIManager;

class TutorialPlaceholder : public engine::Component {
public:
    engine::Ref<UIManager> manager;

    static engine::Prefab Make(UIManager* manager);

    void Start() override;

private:
    void OnEndGameData();
};
