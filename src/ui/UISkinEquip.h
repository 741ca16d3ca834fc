#pragma once
// The buttons under the skin on show: unlock (diamonds) while it is unlockable, equip once
// unlocked. Too few diamonds: the button shakes and the click sounds; no offer is asked for.
// Equipping only stores the choice: the player takes it when the inventory closes.
// Bus: raises DiamondChange through PlayerSave. Clock: the refuse shake on real time.
#include <array>
#include <string>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class AudioSource;
}

class UISkinEquip : public engine::Component {
public:
    static constexpr const char* POSITION_UNLOCK = "unlock_skin";

    engine::Event<> equipSkin;
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Button> equipBtn;
    engine::Ref<engine::Image> equipImage;
    engine::Ref<engine::Text> equipText;
    engine::Ref<engine::Text> unlockCost;
    std::array<std::string, 2> sprite;  // [0] "Equip", [1] "Equipped"
    const SkinData* thisSkinData = nullptr;

    void Display(const SkinData& skin, SkinState state);
    void UnlockSkin(const SkinData& skin);
    void EquipSkin(const SkinData& skin);

    // The buttons are wired as the panel wakes, so a tap in the frame it appears is not lost.
    void Awake() override;

private:
    void OnUnlock();
    void OnEquip();
};
