/*
 * Awake stores the rotation and each LateUpdate writes it back over earlier turns.
 */
#include "combat/FixRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FixRotation::Awake() { rotation = GetTransform().Rotation(); }

void FixRotation::LateUpdate() { GetTransform().SetRotation(rotation); }
