/*
 * Runs a chest from the player's approach to the claimed reward. The trigger shows the popup,
 * OpenBtnCase settles whether a video comes first, OpenBtnFunction grants the content and starts
 * the presentation, and ClaimBtnFunction ends it. Two flags keep the order: isOpened lets the
 * content be granted once, and presenting lets it be claimed only after that. Start has to find
 * the content first, as opening does nothing without it.
 */
#include "base/Chest.h"

#include <string>

#include "base/ChestAnim.h"
#include "base/IChest.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "gameplay/GPExecutor.h"
#include "gameplay/GameLayers.h"
#include "kit/PopScale.h"
#include "services/Advertisements.h"

void Chest::Start() {
    engine::GameObject& self = GetGameObject();
    // A chest restored as opened is switched off here and gets no content and no button listeners.
    self.SetActive(!isOpened);
    if (isOpened) return;
    iChest = nullptr;
    content = {};
    for (size_t i = 0; i < self.ComponentCount(); ++i) {
        engine::Component* c = self.ComponentAt(i);
        if (auto* chest = dynamic_cast<IChest*>(c)) {
            iChest = chest;
            // The interface pointer cannot tell whether its object still lives. The Ref to the
            // same component can, and Content() asks it before handing the pointer out.
            content = c;
            break;
        }
    }
    if (IChest* c = Content()) c->Init();
    else engine::Log::Error("Chest: \"" + self.Path() + "\" holds nothing (no IChest on it)");
    if (engine::Button* b = openBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &Chest::OpenBtnCase));
    if (engine::Button* b = claimBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &Chest::ClaimBtnFunction));
    // PopScale may act on another object than its own: go when it is set, else the object it sits
    // on. IsPopUpShown and ShowPopUp make the same choice.
    if (PopScale* pop = canvasPopUp.Get()) (pop->go ? pop->go.Get() : &pop->GetGameObject())->SetActive(false);
    if (engine::GameObject* overlay = canvasOverlay.Get()) overlay->SetActive(false);
}

IChest* Chest::Content() const { return content ? iChest : nullptr; }

std::string Chest::Placement(const IChest& c) {
    return std::string(PLACEMENT_PREFIX) + (c.GetChestType() == ChestType::DroneChest ? "DroneChest" : "CurrencyChest");
}

bool Chest::IsPopUpShown() const {
    const PopScale* pop = canvasPopUp.Get();
    const engine::GameObject* shown = pop ? (pop->go ? pop->go.Get() : &pop->GetGameObject()) : nullptr;
    return shown && shown->ActiveInHierarchy();
}

void Chest::ShowPopUp(bool show) {
    PopScale* pop = canvasPopUp.Get();
    if (!pop) return;
    if (show) (pop->go ? pop->go.Get() : &pop->GetGameObject())->SetActive(true);
    else pop->OnClose();
}

void Chest::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    playerOn = true;
    // The popup belongs to a closed chest; while the presentation runs, stepping on again shows
    // nothing.
    if (!isOpened) ShowPopUp(true);
}

void Chest::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    playerOn = false;
    ShowPopUp(false);
}

void Chest::OpenBtnCase() {
    const IChest* c = Content();
    if (isOpened || !c) return;
    // A drone chest needs no video, so it opens on the tap.
    if (c->GetChestType() == ChestType::DroneChest) {
        OpenBtnFunction();
        return;
    }
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    // Without the ads service the chest stays closed and can be tried again.
    if (!ads) return;
    // The answer may come after the chest is gone, so the callback holds a Ref and looks it up
    // then.
    const engine::Ref<Chest> self(this);
    // The facade calls back only for a finished video; no video shows its notice and opens nothing.
    ads->ShowRewardedVideo(
        [self](bool rewarded) {
            Chest* chest = self.Get();
            if (rewarded && chest) chest->OpenBtnFunction();
        },
        Placement(*c));
}

void Chest::OpenBtnFunction() {
    IChest* c = Content();
    // A second tap, or a second video's answer, finds the chest already open.
    if (isOpened || !c) return;
    {
        // The reward and the opened chest land in the store together: a game closed in between
        // would otherwise pay the chest again on the next start, or lose it.
        engine::Prefs::Transaction together;
        c->Open();
        // Set before onOpen, so a listener that reads the chest to write its record finds it
        // opened.
        isOpened = true;
        onOpen.Invoke(*this);
    }
    // From here the claim button works; ClaimBtnFunction clears the flag first, so a second tap
    // cannot claim or resume the game twice.
    presenting = true;
    ShowPopUp(false);
    if (GPExecutor* executor = GPExecutor::IsExist() ? GPExecutor::Instance() : nullptr) executor->PauseGame();
    if (ChestAnim* anim = chestAnim.Get()) anim->OpenChestResponse();
    if (engine::GameObject* overlay = canvasOverlay.Get()) overlay->SetActive(true);
}

void Chest::ClaimBtnFunction() {
    if (!presenting) return;
    presenting = false;
    if (IChest* c = Content()) c->Claim();
    if (GPExecutor* executor = GPExecutor::IsExist() ? GPExecutor::Instance() : nullptr) executor->ResumeGame();
    // Comes last: it takes the popup and overlay under this object away too, and
    // ChestAnim::OnDisable drops the calls still waiting.
    GetGameObject().SetActive(false);
}
