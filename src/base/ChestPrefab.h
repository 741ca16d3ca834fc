#pragma once
// Makes an object a chest of the layout's kind: a trigger the player steps on, a small chest
// model (steel blue with a drone emblem, or wood with gold bands) posed through its skeleton
// (ChestPose), the dust and sparkle effects, the "open" popup over the HUD where the stand
// buttons show (with the video mark on a currency chest), and the presentation layer: a dim
// over the screen, the reward card and the claim button.
#include "engine/core/Color.h"

namespace engine {
class GameObject;
}
struct LayoutChest;
class Chest;

class ChestPrefab {
public:
    static constexpr const char* OPEN_BUTTON = "ChestOpen";
    static constexpr const char* CLAIM_BUTTON = "ChestClaim";
    static constexpr const char* POPUP = "PopUp";
    static constexpr const char* OVERLAY = "Overlay";
    static constexpr const char* REWARD = "Reward";
    static constexpr float TRIGGER_SIZE = 3.2f;  // the popup shows as the player reaches the chest
    static constexpr float TRIGGER_HEIGHT = 1.0f;
    static constexpr int POPUP_SORTING = 10;     // over the HUD, as the stands' popups
    static constexpr int OVERLAY_SORTING = 50;   // over the HUD and every popup
    static constexpr float POPUP_BOTTOM = 420.0f;
    static constexpr float APPEAR_SECONDS = 2.0f;  // "xuathien": the drop, the landing, a settle
    static constexpr float OPEN_SECONDS = 1.0f;    // "open": its end event shows the reward

    static constexpr engine::Color WOOD = engine::Color::Hex(0x9A6232);
    static constexpr engine::Color STEEL = engine::Color::Hex(0x4A6FA5);
    static constexpr engine::Color BAND_GOLD = engine::Color::Hex(0xF2C14E);
    static constexpr engine::Color BAND_STEEL = engine::Color::Hex(0xC9D6E3);
    static constexpr engine::Color EMBLEM = engine::Color::Hex(0x5AF0FF);
    static constexpr engine::Color OPEN_COLOR = engine::Color::Hex(0x4CD964);
    static constexpr engine::Color DIM = engine::Color(0.0f, 0.0f, 0.0f, 0.35f);

    static Chest* Attach(engine::GameObject& place, const LayoutChest& layout);
};
