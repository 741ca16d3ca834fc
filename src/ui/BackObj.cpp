/*
 * Ties a popup's life to its object's active state: enabling it plays the show clip and joins the
 * back stack, and disabling it undoes both the stack entry and the button listener. DoOff is the
 * animated way out, DoOffNotDelay the immediate one, and both end in Deactivate, which leads to
 * OnDisable.
 */
#include "ui/BackObj.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/BaseScene.h"

namespace Korvane {

void BackObj::Awake() {
    if (!animPopUp) animPopUp = GetGameObject().GetComponent<engine::Animation>();
    if (!popupCanvas) popupCanvas = GetGameObject().GetComponent<engine::Canvas>();
    engine::Animation* player = animPopUp.Get();
    if (!player) return;
    if (popUpShow) {
        // A name enters nameClips only together with its clip, and PlayAnim ignores names not
        // listed there, so a popup without clips or player still opens and closes.
        player->AddClip(*popUpShow, SHOW_STRING);
        nameClips.emplace_back(SHOW_STRING);
    }
    if (popUpHide) {
        player->AddClip(*popUpHide, HIDE_STRING);
        nameClips.emplace_back(HIDE_STRING);
    }
}

void BackObj::OnEnable() {
    isDoOffed = false;
    PlayAnim(SHOW_STRING);
    BaseScene::AddNewBackObj(this);
    if (engine::Button* b = closeBtn.Get()) {
        b->SetInteractable(true);
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &BackObj::DoOff));
    }
    if (delegateOnThisPopUpShow) {
        // Moved out and cleared before the call, so it runs once and may itself set a new delegate
        // for the next show.
        auto once = std::move(delegateOnThisPopUpShow);
        delegateOnThisPopUpShow = nullptr;
        once();
    }
}

void BackObj::OnDisable() {
    // Otherwise a pending delayed close could hide the popup after it had been shown again.
    closing.Kill();
    if (engine::Button* b = closeBtn.Get())
        b->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &BackObj::DoOff));
    BaseScene::Remove(this);
    if (delegateOnThisPopUpHide) {
        auto once = std::move(delegateOnThisPopUpHide);
        delegateOnThisPopUpHide = nullptr;
        once();
    }
}

void BackObj::ShowStack() { GetGameObject().SetActive(true); }

void BackObj::PlayAnim(const std::string& name) {
    if (std::find(nameClips.begin(), nameClips.end(), name) == nameClips.end()) return;
    if (engine::Animation* player = animPopUp.Get()) player->Play(name);
}

float BackObj::getHideLenght() const {
    const engine::Animation* player = animPopUp.Get();
    return player && popUpHide ? player->GetClipLength(HIDE_STRING) : 0.0f;
}

void BackObj::DoOff() {
    if (isDoOffed || !GetGameObject().ActiveInHierarchy()) return;
    isDoOffed = true;  // a second tap while it closes must not pop another panel's entry
    if (engine::Button* b = closeBtn.Get()) b->SetInteractable(false);
    // With timeAnimClose at 0.3 the popup leaves the stack now and deactivates 0.3 s later; a back
    // key in between goes to the popup beneath.
    BaseScene::Remove(this);
    PlayAnim(HIDE_STRING);
    if (actionDoOff) actionDoOff();
    if (timeAnimClose <= 0.0f) {
        Deactivate();
        return;
    }
    engine::Ref<BackObj> self(this);
    closing = engine::DelayedCall(timeAnimClose, [self] {
        if (BackObj* b = self.Get()) b->Deactivate();
    });
}

// Skips the hide clip and actionDoOff, and leaves a close already started by DoOff to finish on
// its own delay.
void BackObj::DoOffNotDelay() {
    if (isDoOffed) return;
    BaseScene::Remove(this);
    Deactivate();
}

void BackObj::Deactivate() { GetGameObject().SetActive(false); }

}  // namespace Korvane
