#pragma once
// The buttons under the weapon on show: unlock (diamonds) while it is unlockable, equip and
// golden (diamonds) once unlocked, only equip once golden. Too few diamonds: the button
// shakes, the click sounds, the not-enough-diamond offer is asked for, nothing changes.
// An unlock or the golden form takes the price once, stores the state and equips. Equipping
// only stores the choice: the player takes it when the inventory closes.
// Bus: raises DiamondChange through PlayerSave. Clock: the refuse shake on real time.
#include <array>
#include <string>

#include "combat/AudioType.h"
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

class UIWeaponEquipShared : public engine::Component {
public:
    static constexpr const char* EQUIP_TEXT = "Equip";
    static constexpr const char* EQUIPPED_TEXT = "Equipped";
    static constexpr const char* POSITION_UNLOCK = "unlock_weapon";
    static constexpr const char* POSITION_GOLDEN = "golden_weapon";

    engine::Event<> equipGun;
    engine::Event<> goldenGun;
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Button> goldenBtn;
    engine::Ref<engine::Button> equipBtn;
    engine::Ref<engine::Image> equipImage;
    engine::Ref<engine::Text> equipText;
    engine::Ref<engine::Text> unlockCost;
    engine::Ref<engine::Text> goldenCost;
    std::array<std::string, 2> sprite;  // [0] "Equip", [1] "Equipped"
    const WeaponLocalData* thisWeaponData = nullptr;

    void Display(const WeaponLocalData& weapon, WeaponState state);
    void UnlockGun(const WeaponLocalData& weapon);
    void EquipGun(const WeaponLocalData& weapon);
    void GoldenGun(const WeaponLocalData& weapon);

    // The equip button as "Equipped" (not interactable) for the item in use, "Equip" otherwise.
    static void ShowEquipButton(engine::Button* button, engine::Image* image, engine::Text* text,
                                const std::array<std::string, 2>& sprites, bool inUse);
    static void Play(AudioType type);

    // The buttons are wired as the panel wakes, so a tap in the frame it appears is not lost.
    void Awake() override;

private:
    bool BuyWithDiamonds(engine::Button* button, const WeaponLocalData& weapon, WeaponState from, WeaponState to,
                         int cost);
    void OnUnlock();
    void OnGolden();
    void OnEquip();
};
