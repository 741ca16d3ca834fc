#pragma once
// The on-screen stick. The object's own graphic is the touch area; `background` is the ring
// and `handle` the knob inside it. Fixed: the ring stays where it was placed. Floating: the
// ring appears under the finger and stays there while held. Dynamic: as floating, and the
// ring follows a finger that pulls the handle beyond moveThreshold. Input is the offset from
// the ring's centre in ring radii, clamped to length 1; below deadZone it is zero. Axis options
// keep one axis only; snapping turns an axis into -1, 0 or 1 by eight sectors (horizontal
// counts outside 22.5 degrees of vertical, vertical outside 22.5 degrees of horizontal).
// Switching the component off (SetEnabled(false) or deactivating it) releases the stick:
// input zero, handle centred, the ring of a floating stick hidden. Keyboard or gamepad input
// comes in through SetExternalInput and counts while no finger holds the stick.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

enum class JoystickType : uint8_t { Fixed, Floating, Dynamic };
enum class AxisOptions : uint8_t { Both, Horizontal, Vertical };

class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler,
                       public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    JoystickType joystickType = JoystickType::Fixed;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    float moveThreshold = 1.0f;  // dynamic: radii the handle may pull before the ring follows
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool IsHeld() const { return pointerId != NO_POINTER; }

    // Changing to Fixed puts the ring back where it was placed and shows it.
    void SetMode(JoystickType type);

    // Lets go: input zero, handle centred, floating ring hidden.
    void Release();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    static constexpr int NO_POINTER = -1000000;
    glm::vec2 Current() const;
    float Snap(float value, bool horizontalAxis) const;
    void ShowBackground(bool visible);

    glm::vec2 input{0.0f};
    glm::vec2 fixedPosition{0.0f};
    int pointerId = NO_POINTER;
};

}  // namespace engine
