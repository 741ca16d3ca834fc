/*
 * The stored position is written back at each LateUpdate; ChangeFixedPosition also moves the
 * object at once, ahead of that pass.
 */
#include "combat/FixPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FixPosition::Awake() { position = GetTransform().Position(); }

void FixPosition::LateUpdate() { GetTransform().SetPosition(position); }

void FixPosition::ChangeFixedPosition(const glm::vec3& newPosition) {
    position = newPosition;
    GetTransform().SetPosition(position);
}
