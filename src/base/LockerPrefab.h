#pragma once
// The wardrobe in its room: a cabinet that navigation walks around and, in front of it, the
// Locker zone (a pad that pops in and out with its PopScale, hidden during levels, and a
// frame lit while the player stands on it).
#include "engine/core/Color.h"

namespace engine {
class Transform;
}
struct LayoutPoint;
class Locker;

class LockerPrefab {
public:
    static constexpr float ZONE_SIZE = 2.0f;
    static constexpr float ZONE_HEIGHT = 1.0f;
    static constexpr float CABINET_BACK = 1.4f;  // the cabinet stands this far behind the zone's centre (+z)
    static constexpr float CABINET_WIDTH = 1.4f;
    static constexpr float CABINET_DEPTH = 0.6f;
    static constexpr float CABINET_HEIGHT = 2.0f;

    static constexpr engine::Color PAD = engine::Color(0.55f, 0.36f, 0.85f, 0.6f);
    static constexpr engine::Color FRAME = engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
    static constexpr engine::Color CABINET = engine::Color::Hex(0x7A4E2D);
    static constexpr engine::Color DOOR_LINE = engine::Color::Hex(0x3B2616);

    // Under `room`, the zone centred on `at`.
    static Locker* Build(engine::Transform& room, const LayoutPoint& at);
};
