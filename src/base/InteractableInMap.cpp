/*
 * Tracks whether the player stands in a zone and shows or hides its ground area around levels.
 * Waking finds the PopScale and, for zones hidden in combat, subscribes to the level events;
 * trigger contacts from the player's layer then set the flag, switch the frame and raise the bus
 * event. Subclasses extend the two zone responses and should call the base ones to keep this.
 */
#include "base/InteractableInMap.h"

#include "data/Utilities.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"
#include "gameplay/GameLayers.h"
#include "kit/PopScale.h"

void InteractableInMap::Awake() {
    Init();
    InitObserver();
}

void InteractableInMap::Init() { interactableArea = GetGameObject().GetComponent<PopScale>(); }

void InteractableInMap::InitObserver() {
    if (!deActiveWhenCombat) return;
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &InteractableInMap::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &InteractableInMap::OnEndGameLevel));
}

// A zone enabled in mid-level has missed StartGameLevel, so the running game is asked instead.
void InteractableInMap::OnEnable() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    if (deActiveWhenCombat && gameplay && gameplay->IsInGameplay) CloseArea();
}

void InteractableInMap::CloseArea() {
    if (PopScale* area = interactableArea.Get()) area->OnClose();
}

void InteractableInMap::OnStartGameLevel() { CloseArea(); }

void InteractableInMap::OnEndGameLevel() {
    // The delayed call holds a Ref to the area instead of this, so a zone destroyed during the
    // wait leaves it nothing to do.
    const engine::Ref<PopScale> area = interactableArea;
    engine::DelayedCall(
        REAPPEAR_SECONDS,
        [area] {
            PopScale* pop = area.Get();
            // The PopScale's go, where set, is the object to show; otherwise it is the one the
            // PopScale sits on.
            engine::GameObject* shown = pop ? (pop->go ? pop->go.Get() : &pop->GetGameObject()) : nullptr;
            if (shown) shown->SetActive(true);
        },
        true);
}

void InteractableInMap::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == GameLayers::PLAYER) InInteractableZoneResponse();
}

void InteractableInMap::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() == GameLayers::PLAYER) OutInteractableZoneResponse();
}

void InteractableInMap::InInteractableZoneResponse() {
    InInteractableZone = true;
    if (engine::GameObject* frame = frameHighlight.Get()) frame->SetActive(true);
    Raise<EventID::InUpgradeZone>();
}

void InteractableInMap::OutInteractableZoneResponse() {
    InInteractableZone = false;
    if (engine::GameObject* frame = frameHighlight.Get()) frame->SetActive(false);
    Raise<EventID::OutUpgradeZone>();
}
