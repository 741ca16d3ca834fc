#pragma once
// Makes an object an unlock stand: a pad that the player steps on (its trigger), the price
// painted on the floor, and a popup with the price button over the HUD where the station
// buttons show. The thing it sells (an IUnlockObject: the guard post's UnlockGuard, the trap's
// UnlockTrap) is put on the same object by its own builder, before the stand starts.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
}
class UnlockObject;

class UnlockObjectPrefab {
public:
    static constexpr const char* BUTTON = "UnlockButton";
    static constexpr float TRIGGER_HEIGHT = 1.0f;
    static constexpr int POPUP_SORTING = 10;       // the HUD's: enabled after it, so above it
    static constexpr float POPUP_BOTTOM = 420.0f;  // where the play button and the station buttons stand
    static constexpr float POPUP_WIDTH = 280.0f;
    static constexpr float POPUP_HEIGHT = 110.0f;

    static constexpr engine::Color PAD = engine::Color(0.30f, 0.75f, 0.95f, 0.55f);
    static constexpr engine::Color BUTTON_COLOR = engine::Color::Hex(0x4CD964);

    // `size`: the pad's extent along x and z.
    static UnlockObject* Attach(engine::GameObject& stand, glm::vec2 size = {1.6f, 1.6f});
};
