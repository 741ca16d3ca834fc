/*
 * Feeds game-clock frame time to the Spin shared with AutoRotateUnscaledTime; a stopped clock
 * gives zero degrees and no turn.
 */
#include "combat/AutoRotateDeltaTime.h"

#include "combat/AutoRotateUnscaledTime.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void AutoRotateDeltaTime::Update() {
    AutoRotateUnscaledTime::Spin(GetTransform(), rotationAxis, rotationSpeed * engine::Time::DeltaTime());
}
