#pragma once
// The inventory: a full-screen panel with the guns and skins tabs. Showing it pauses the
// game and opens the tab shown last (guns the first time; the wardrobe opens skins). Choices
// are stored at once; the player takes the stored weapon and skin when the panel closes,
// even when nothing was chosen.
// Bus: raises ChangeWeapon and ChangeSkin (through the player) on close. Clock: the panel
// runs while the game time stands still; its animations are on real time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/UIInventorySkinTab.h"
#include "ui/UIInventoryWeaponTab.h"

class UIInventory : public engine::Component {
public:
    engine::Ref<UIInventoryWeaponTab> uiInventoryWeaponTab;
    engine::Ref<UIInventorySkinTab> uiInventorySkinTab;
    engine::Ref<engine::Button> closeBtn;
    std::vector<engine::Ref<engine::Toggle>> tabToggles;  // by tab
    std::vector<engine::Ref<engine::GameObject>> tab;     // the tab pages, by tab
    int lastTab = 0;
    int itemID = 0;  // not used

    // The wardrobe's way in: the skins tab.
    void OpenSkinTab();
    void Refresh(int tabID);
    void OnTabValueChange(int tabID, bool status);
    void CloseBtn();

    bool IsOpen() const { return GetGameObject().ActiveInHierarchy(); }

protected:
    void Awake() override;
    void OnEnable() override;
};
