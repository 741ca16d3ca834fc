#pragma once
// A button's click plays its group's shared source; the listener goes again when this is
// destroyed. No bus events.
#include "combat/SFXGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class SFXChild : public engine::Component {
public:
    engine::Ref<SFXGroup> sfxGroup;
    engine::Ref<engine::Button> buttonTrigger;

    void Awake() override;
    void OnDestroy() override;

    void Play();
};
