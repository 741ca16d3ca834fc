/*
 * Connects the inventory button, once at start, to activating the inventory panel.
 */
#include "ui/UIMainMenu.h"

void UIMainMenu::Start() {
    if (engine::Button* b = inventoryButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIMainMenu::ShowInventory));
}

void UIMainMenu::ShowInventory() {
    if (engine::GameObject* p = inventoryPanel.Get()) p->SetActive(true);
}
