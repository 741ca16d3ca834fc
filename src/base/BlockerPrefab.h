#pragma once
// A blocker in its doorway: a pad on the floor (the player's trigger, lit while the player
// pays), a bar across the doorway that navigation treats as a wall, and over it the price
// display facing the camera: a coin, the remaining price and a bar of what has landed.
#include "engine/core/Color.h"

namespace engine {
class Transform;
}
struct LayoutBlocker;
class Blocker;

class BlockerPrefab {
public:
    static constexpr float GATE_DEPTH = 0.3f;  // the obstacle across a closed doorway
    static constexpr float GATE_HEIGHT = 1.2f;
    static constexpr float TRIGGER_HEIGHT = 1.0f;
    static constexpr float PRICE_HEIGHT = 1.8f;  // of the display over the pad
    static constexpr float PRICE_WIDTH = 2.4f;   // big enough to read on a phone held upright
    static constexpr float PRICE_DEPTH = 0.93f;

    static constexpr engine::Color PAD = engine::Color(0.95f, 0.76f, 0.31f, 0.55f);
    static constexpr engine::Color PAD_LIT = engine::Color(1.0f, 0.86f, 0.35f, 0.85f);
    static constexpr engine::Color GATE = engine::Color::Hex(0xD35400);
    static constexpr engine::Color FILL = engine::Color::Hex(0xF2C14E);

    // Under `room` (the room it leads out of), at the layout's place.
    static Blocker* Build(const LayoutBlocker& layout, engine::Transform& room);
};
