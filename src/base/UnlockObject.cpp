/*
 * Runs the sale at a stand, from stepping on the trigger to handing over the goods. Init finds the
 * IUnlockObject on the same object and lets it set its price, and InitEvent connects the button
 * and the gold event. Entering the trigger opens the popup, and OnClick checks the gold, charges
 * it and calls UnlockSuccessfully. The sold flag closes the stand to further visits and taps.
 */
#include "base/UnlockObject.h"

#include <string>

#include "base/IUnlockObject.h"
#include "combat/AudioManager.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GameEvents.h"
#include "gameplay/GameLayers.h"
#include "kit/PopScale.h"
#include "kit/UIUtilities.h"
#include "services/AnalyticsManager.h"

void UnlockObject::Start() {
    Init();
    InitEvent();
}

void UnlockObject::Init() {
    engine::GameObject& self = GetGameObject();
    iUnlockObject = nullptr;
    unlockable = {};
    for (size_t i = 0; i < self.ComponentCount(); ++i) {
        engine::Component* c = self.ComponentAt(i);
        if (auto* u = dynamic_cast<IUnlockObject*>(c)) {
            iUnlockObject = u;
            // The raw interface pointer cannot tell when its component is destroyed, so the same
            // component is also kept as a Ref, which Unlockable() tests before giving the pointer
            // out.
            unlockable = c;
            break;
        }
    }
    if (IUnlockObject* u = Unlockable()) u->Init();
    else engine::Log::Error("UnlockObject: \"" + self.Name() + "\" has nothing to unlock (no IUnlockObject on it)");
    if (PopScale* pop = canvasPopUp.Get()) {
        // The object to hide is the one PopScale names in go, or its own when go is unset;
        // OnTriggerEnter must pick the same one to show it again.
        engine::GameObject* shown = pop->go ? pop->go.Get() : &pop->GetGameObject();
        shown->SetActive(false);
    }
    // Must follow the unlockable's Init, which sets the price; read earlier, a guard's or trap's
    // cost would still be its default 0.
    if (engine::Text* ground = unlockCostGroundText.Get()) ground->SetText(std::to_string(Cost()));
}

void UnlockObject::InitEvent() {
    if (engine::Button* b = unlockBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UnlockObject::OnClick));
    Observer::Instance().AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(this, &UnlockObject::OnGoldChange));
}

IUnlockObject* UnlockObject::Unlockable() const { return unlockable ? iUnlockObject : nullptr; }

int32_t UnlockObject::Cost() const {
    const IUnlockObject* u = Unlockable();
    return u ? u->GetUnlockCost() : 0;
}

void UnlockObject::OnTriggerEnter(engine::Collider& other) {
    if (sold || other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    LoadData();
    if (PopScale* pop = canvasPopUp.Get()) (pop->go ? pop->go.Get() : &pop->GetGameObject())->SetActive(true);
    inUnlockZone = true;
}

void UnlockObject::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    if (PopScale* pop = canvasPopUp.Get()) pop->OnClose();
    inUnlockZone = false;
}

void UnlockObject::OnGoldChange() {
    // Off the stand the popup is not refreshed; the next OnTriggerEnter loads the price colour
    // anew.
    if (inUnlockZone) LoadData();
}

void UnlockObject::LoadData() {
    if (engine::Text* text = unlockCostText.Get()) Tamsk::UIUtilities::EnoughGoldTextResponse(Cost(), *text);
}

void UnlockObject::OnClick() {
    IUnlockObject* u = Unlockable();
    engine::RectTransform* button = unlockBtnTransform.Get();
    if (sold || !u || !button) return;
    // Kept in a local so that the amount checked, charged and logged is the same one.
    const int32_t cost = u->GetUnlockCost();
    if (!Tamsk::UIUtilities::InteractableBtnResponse(button->GetTransform(), cost)) return;
    // Both flags change before the gold does: SetGold raises GoldChange, and OnGoldChange then
    // leaves the closing popup alone.
    sold = true;
    inUnlockZone = false;
    if (PopScale* pop = canvasPopUp.Get()) pop->OnClose();
    {
        // The price and the guard or trap it buys land in one commit (see UIUtilities).
        engine::Prefs::Transaction purchase;
        PlayerSave::SetGold(PlayerSave::Gold() - cost);
        u->UnlockSuccessfully();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::ClickUpgrade);
    AnalyticsManager::LogEventGoldSpend(cost, ANALYTICS_POSITION, GetGameObject().Name());
}
