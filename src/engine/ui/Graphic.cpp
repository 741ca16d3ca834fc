/*
 * Reports enabling and disabling to the event system's component cache, and has the object's
 * RectTransform required on Awake.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnEnable() { EventSystem::NoteComponentsChanged(GetGameObject()); }
void Graphic::OnDisable() { EventSystem::NoteComponentsChanged(GetGameObject()); }

void Graphic::Awake() { RequireRectTransform(GetGameObject()); }

void Graphic::SetColor(const Color& value) {
    // An equal colour leaves the version alone, so a renderer can keep its cached geometry.
    if (color == value) return;
    color = value;
    Touch();
}

RectTransform& Graphic::GetRectTransform() const { return RequireRectTransform(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetGameObject()); }

}  // namespace engine
