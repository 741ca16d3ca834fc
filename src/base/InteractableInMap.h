#pragma once
// The base of every zone the player uses by standing in it (upgrade stations, the wardrobe):
// a trigger that only the "Player" layer counts, a pop-in ground area (the PopScale of the
// same object, added before this component so that its pop-in runs first) and a highlight
// frame shown while the player stands in it. A zone hidden in combat closes when a level
// starts, or at once when it is enabled during one, and pops in again 3 real seconds after
// the level ends, even while paused. Presence alone is tracked: no timer, no payment.
// Bus: raises InUpgradeZone and OutUpgradeZone; hears StartGameLevel and EndGameLevel
// (only when deActiveWhenCombat). Clock: real time (the reappearance).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PopScale;

class InteractableInMap : public engine::Component {
public:
    static constexpr float REAPPEAR_SECONDS = 3.0f;

    engine::Ref<PopScale> interactableArea;
    bool deActiveWhenCombat = false;
    engine::Ref<engine::GameObject> frameHighlight;
    bool InInteractableZone = false;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    virtual void Init();
    virtual void InitObserver();
    virtual void InInteractableZoneResponse();
    virtual void OutInteractableZoneResponse();

    void OnStartGameLevel();
    void OnEndGameLevel();

private:
    void CloseArea();
};
