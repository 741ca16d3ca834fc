#pragma once
// Base of buttons and toggles: interactable state and the colour tint of a target graphic
// (normal, pressed, disabled). IsInteractable also asks the canvas groups above. The tint is
// refreshed on enable, on press and release and when `interactable` changes.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SelectionTransition : uint8_t { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, active, enabled and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshTint();

private:
    bool interactable = true;
    bool pressed = false;
};

}  // namespace engine
