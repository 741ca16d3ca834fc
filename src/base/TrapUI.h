#pragma once
// The trap's floor marker: the outline of a plate still for sale, or the armed look once bought.
// Bus: none. Clock: none.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TrapUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> notUnlockedUI;
    engine::Ref<engine::GameObject> unlockedUI;

    void Init(bool isUnlocked);
};
