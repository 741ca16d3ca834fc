#pragma once
// Makes an empty place of the map a trap: on the trap Trap, its area damage dealer and its
// trigger (off until the trap is bought), TrapUI and the recharge dial (TrapUnlockedUI on a camera-facing canvas over
// the plate); the model (a dark plate with a hazard rim and a grid of spikes that rise through it); the floor markers
// (a grey outline while for sale, a red-orange frame once bought); and the stand object "Stand" carrying UnlockTrap.
#include "engine/core/Color.h"

namespace engine {
class GameObject;
}
class Trap;

class TrapPrefab {
public:
    static constexpr const char* MODEL = "Plate";
    static constexpr const char* SPIKES = "Spikes";
    static constexpr const char* STAND = "Stand";
    static constexpr float SIZE = 1.6f;  // the plate's side
    static constexpr float PLATE_HEIGHT = 0.08f;
    static constexpr float DAMAGE_RADIUS = 2.0f;  // around the zombie that sprang it
    static constexpr int SPIKE_ROWS = 3;
    static constexpr float DIAL_HEIGHT = 1.3f;

    static constexpr engine::Color PLATE = engine::Color::Hex(0x4A4E55);
    static constexpr engine::Color RIM = engine::Color::Hex(0xE8A317);
    static constexpr engine::Color SPIKE = engine::Color::Hex(0xD9DDE3);
    static constexpr engine::Color FOR_SALE = engine::Color(0.55f, 0.55f, 0.58f, 0.5f);
    static constexpr engine::Color ARMED = engine::Color(0.86f, 0.3f, 0.16f, 0.6f);
    static constexpr engine::Color DIAL = engine::Color::Hex(0xFF8A00);

    // `place` becomes a trap; its id and whether it is bought are set by the caller and the map.
    static Trap* Attach(engine::GameObject& place);
    // The trap's unlock stand: the object that carries its UnlockTrap, where the stand's pad and
    // popup go (UnlockObjectPrefab::Attach on it). Null when the trap has none.
    static engine::GameObject* Stand(const Trap& trap);
};
