#pragma once
// Makes an object a teleport pad: a glowing disc on the floor, its trigger, the gate (a low
// fence ring that rises around the disc, a navigation obstacle over it while up; built up, so
// a pad stays closed until its partner shows), and the spot an arriving player walks to, in
// front of the pad (the player comes out facing -z). The black panel is one per map, made by
// Screen and shared by every pad.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Teleport;
class UITeleport;

class TeleportPrefab {
public:
    static constexpr float PAD_SIZE = 1.6f;        // across, along x and z
    static constexpr float TRIGGER_HEIGHT = 1.0f;
    static constexpr float GATE_SIZE = 1.8f;       // the fence ring, outside the disc
    static constexpr float GATE_HEIGHT = 0.5f;     // the fence: from the floor while up
    static constexpr float GATE_BAR = 0.12f;
    static constexpr float OBSTACLE_HEIGHT = 0.4f; // the nav obstacle, under the gate's height
    static constexpr float MOVE_OUT = 1.9f;        // an arriving player walks this far off the pad
    static constexpr int SCREEN_SORTING = 40;      // over the HUD and every popup of the map

    static constexpr engine::Color DISC = engine::Color::Hex(0x7B5CFF);
    static constexpr engine::Color RIM = engine::Color::Hex(0xC8B8FF);
    static constexpr engine::Color FENCE = engine::Color::Hex(0x3B3F4A);

    static Teleport* Attach(engine::GameObject& pad, UITeleport& screen);
    // The black panel on a screen canvas under `parent`, hidden.
    static UITeleport* Screen(engine::Transform& parent);
};
