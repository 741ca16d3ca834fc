#pragma once
// Makes an object a weapon pedestal: a stone column with the weapon's gun turning over it, a
// trigger around it, and the offer popup over the HUD where the station buttons show: the
// weapon's name, its damage and fire rate, an unlock button with the diamond price and an
// equip button.
#include "data/GameEnums.h"
#include "engine/core/Color.h"

namespace engine {
class GameObject;
}
class GunFloat;

class GunFloatPrefab {
public:
    static constexpr const char* UNLOCK_BUTTON = "PedestalUnlockButton";
    static constexpr const char* EQUIP_BUTTON = "PedestalEquipButton";
    static constexpr float TRIGGER_SIZE = 2.2f;
    static constexpr float TRIGGER_HEIGHT = 1.0f;
    static constexpr float COLUMN_SIZE = 0.8f;
    static constexpr float COLUMN_HEIGHT = 0.9f;
    static constexpr float GUN_HEIGHT = 1.5f;
    static constexpr float GUN_SCALE = 1.8f;  // the held gun, enlarged on the pedestal
    static constexpr float SPIN_DEGREES = 60.0f;
    static constexpr int POPUP_SORTING = 10;       // the HUD's: enabled after it, so above it
    static constexpr float POPUP_BOTTOM = 420.0f;  // where the station buttons stand
    static constexpr float POPUP_WIDTH = 360.0f;
    static constexpr float POPUP_HEIGHT = 250.0f;

    static constexpr engine::Color COLUMN = engine::Color::Hex(0x9AA0AA);
    static constexpr engine::Color COLUMN_TOP = engine::Color::Hex(0x5AC8FA);
    static constexpr engine::Color PANEL = engine::Color(0.10f, 0.12f, 0.18f, 0.9f);
    static constexpr engine::Color UNLOCK_COLOR = engine::Color::Hex(0x3A8DFF);
    static constexpr engine::Color EQUIP_COLOR = engine::Color::Hex(0x4CD964);

    static GunFloat* Attach(engine::GameObject& pedestal, WeaponID weapon);
};
