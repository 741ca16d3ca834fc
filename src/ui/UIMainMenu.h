#pragma once
// The main-menu buttons of the HUD: the inventory button shows the inventory panel.
// No bus events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class UIMainMenu : public engine::Component {
public:
    engine::Ref<engine::Button> inventoryButton;
    engine::Ref<engine::GameObject> inventoryPanel;

    void Start() override;

private:
    void ShowInventory();
};
