#pragma once
// The HUD's add-gold button: it shows the free-gold offer panel `addBonusGold`.
// No bus events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class UIStatic : public engine::Component {
public:
    engine::Ref<engine::Button> addGoldButton;
    engine::Ref<engine::GameObject> addBonusGold;

    void Start() override;

private:
    void ShowOffer();
};
