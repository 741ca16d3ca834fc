#pragma once
// The menu scene's base: its play button closes the view through the transition and opens
// the game scene; the back key with no popup open goes to the previous scene, or quits.
// No bus events.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BaseScene.h"

namespace Korvane {

class MenuBaseScene : public BaseScene {
public:
    engine::Ref<engine::Button> playButton;

    void OnClickPlay();
    void OnBaseBack() override;
    void Start() override;
};

}  // namespace Korvane
