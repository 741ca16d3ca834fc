/*
 * Measures an offset once, then places the object by it every frame.
 */
#include "combat/MoveWith.h"

#include "engine/core/GameObject.h"

void MoveWith::Awake() {
    // Measuring would overwrite the builder's offset.
    if (keepOffset) return;
    if (const engine::Transform* t = target.Get()) offset = GetTransform().Position() - t->Position();
}

void MoveWith::LateUpdate() {
    if (const engine::Transform* t = target.Get()) GetTransform().SetPosition(t->Position() + offset);
}
