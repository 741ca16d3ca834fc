/*
 * Accumulates the turn in its own angles and writes them back whole, overwriting rotation set
 * elsewhere since Start.
 */
#include "combat/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void Rotate::Start() { angle = GetTransform().EulerAngles(); }

void Rotate::Update() {
    angle.y += SPEED * engine::Time::DeltaTime();
    GetTransform().SetEulerAngles(angle);
}
