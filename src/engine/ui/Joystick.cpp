/*
 * Turns one finger's press, drag and release into a direction, and reads the movement axis of
 * Input while no finger holds the stick. A press claims the pointer id, places a ring that is not
 * fixed and runs the first drag step itself; later drags update `input` and the handle, and
 * Release clears them. Horizontal and Vertical read through Current, so the axis choice and dead
 * zone apply before any snapping.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float SNAP_HORIZONTAL_DEGREES = 22.5f;  // within this of vertical, x snaps to 0
constexpr float SNAP_VERTICAL_LOW = 67.5f;        // between these from up, y snaps to 0
constexpr float SNAP_VERTICAL_HIGH = 112.5f;

}  // namespace

void Joystick::Start() {
    if (RectTransform* bg = background.Get()) fixedPosition = bg->AnchoredPosition();
    if (joystickType != JoystickType::Fixed) ShowBackground(false);
}

void Joystick::OnDisable() { Release(); }

void Joystick::SetMode(JoystickType type) {
    // Stored before Release, which reads the type to decide whether to hide the ring.
    joystickType = type;
    Release();
    if (type != JoystickType::Fixed) return;
    if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(fixedPosition);
    ShowBackground(true);
}

void Joystick::ShowBackground(bool visible) {
    if (RectTransform* bg = background.Get()) bg->GetGameObject().SetActive(visible);
}

void Joystick::Release() {
    input = glm::vec2(0.0f);
    // With the id forgotten, OnDrag and OnPointerUp ignore the rest of that finger's gesture.
    pointerId = NO_POINTER;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0.0f, 0.0f});
    if (joystickType != JoystickType::Fixed) ShowBackground(false);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnPointerDown(PointerEventData& e) {
    if (IsHeld()) return;  // a second finger does not take over
    pointerId = e.pointerId;
    RectTransform* bg = background.Get();
    if (bg && joystickType != JoystickType::Fixed) {
        // Centre the ring on the finger, whatever its pivot.
        const glm::vec3 c = bg->WorldCenter();
        bg->GetTransform().Translate({e.position.x - c.x, e.position.y - c.y, 0.0f});
        ShowBackground(true);
    }
    // A touch away from the centre of a fixed ring can give input at once, without waiting for
    // movement.
    OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    RectTransform* bg = background.Get();
    if (!bg) return;
    const glm::vec3 center = bg->WorldCenter();
    const glm::vec3 scale = bg->GetTransform().LossyScale();
    const glm::vec2 radius = bg->Size() * 0.5f * glm::vec2(scale);
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    glm::vec2 v = (e.position - glm::vec2(center)) / radius;
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    const float magnitude = glm::length(v);
    const glm::vec2 normal = magnitude > 0.0f ? v / magnitude : glm::vec2(0.0f);
    // With a radius of 50 pixels, moveThreshold 1 and the finger 80 pixels to the right, v is
    // (1.6, 0): the ring moves 30 pixels and input becomes (1, 0).
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold) {
        // The ring follows the finger so the handle stays at moveThreshold.
        const glm::vec2 pull = normal * (magnitude - moveThreshold) * radius;
        bg->GetTransform().Translate({pull.x, pull.y, 0.0f});
    }
    if (magnitude > deadZone) input = magnitude > 1.0f ? normal : v;
    else input = glm::vec2(0.0f);
    // Anchored positions are in local units, so the size is taken unscaled: a ring 200 wide with
    // input 0.5 and handleRange 1 puts the handle at 50.
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(input * bg->Size() * 0.5f * handleRange);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    Release();
}

glm::vec2 Joystick::Current() const {
    if (!IsActiveAndEnabled()) return glm::vec2(0.0f);
    if (IsHeld()) return input;
    glm::vec2 v = Input::MoveAxis();
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    return glm::length(v) > deadZone ? v : glm::vec2(0.0f);
}

float Joystick::Snap(float value, bool horizontalAxis) const {
    // Past this point the vector has a nonzero component, so its length can be divided by.
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const glm::vec2 v = Current();
    // Angle from straight up, 0 to 180 degrees, the same for left and right. (0.3, 0.95) is about
    // 17.5 degrees, so x snaps to 0 and y to 1. The clamp stops rounding from taking acos out of
    // its domain, which would give NaN.
    const float degrees = glm::degrees(std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.y / glm::length(v)))));
    if (horizontalAxis)
        return (degrees < SNAP_HORIZONTAL_DEGREES || degrees > 180.0f - SNAP_HORIZONTAL_DEGREES) ? 0.0f : sign;
    return (degrees > SNAP_VERTICAL_LOW && degrees < SNAP_VERTICAL_HIGH) ? 0.0f : sign;
}

float Joystick::Horizontal() const {
    const float x = Current().x;
    return snapX ? Snap(x, true) : x;
}

float Joystick::Vertical() const {
    const float y = Current().y;
    return snapY ? Snap(y, false) : y;
}

}  // namespace engine
