#pragma once
// A popup that the back key can close: when shown it plays "Show" and joins the scene's back
// stack (BaseScene); DoOff plays "Hide", leaves the stack and deactivates after timeAnimClose
// seconds. However it is hidden (a close button that deactivates it directly included), it
// leaves the stack, so a stale entry never eats a later back key.
// No bus events. Clock: the close delay on real time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Korvane {

class BackObj : public engine::Component {
public:
    static constexpr const char* SHOW_STRING = "Show";
    static constexpr const char* HIDE_STRING = "Hide";

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Animation> animPopUp;
    std::optional<engine::AnimationClip> popUpShow;
    std::optional<engine::AnimationClip> popUpHide;
    std::function<void()> delegateOnThisPopUpShow;
    std::function<void()> delegateOnThisPopUpHide;
    std::vector<std::string> nameClips;
    bool allowBack = true;
    float timeAnimClose = 0.0f;
    std::function<void()> actionDoOff;
    bool isDoOffed = false;
    bool isPopup = false;
    engine::Ref<engine::Canvas> popupCanvas;
    int IDLayerIndexPopup = 0;
    int indexSortingLayerPopup = 0;
    std::function<void()> actionChangeLayer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowStack();
    void DoOff();
    void DoOffNotDelay();
    void PlayAnim(const std::string& name);
    float getHideLenght() const;

private:
    void Deactivate();
    engine::Tween closing;
};

}  // namespace Korvane
