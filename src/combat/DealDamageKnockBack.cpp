/*
 * Deals the damage first, then shifts the target's transform directly, away from the player. A
 * missing player cancels the push, not the damage.
 */
#include "combat/DealDamageKnockBack.h"

#include <algorithm>

#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void DealDamageKnockBack::DealDamage(Health& target, int32_t amount) {
    if (target.currentHealth < 0) return;
    target.SufferDamage(amount, 0.0f);
    const PlayerController* player = Tamsk::Utilities::Player();
    if (!player) return;
    engine::Transform& t = target.GetTransform();
    const glm::vec3 at = t.Position();
    glm::vec3 away = at - player->GetTransform().Position();
    // Dropping the height keeps the push level, so a target above or below the player is not
    // lifted or sunk.
    away.y = 0.0f;
    const float length = glm::length(away);
    if (length < 1e-6f) return;  // on top of the player: no way is away
    // At 0.02 s a frame the cap is 5 x 0.02 = 0.1, so a forceMagnitude of 1 moves the target 0.1.
    const float step = std::min(forceMagnitude, MAX_STEP_SPEED * engine::Time::DeltaTime());
    if (step <= 0.0f) return;
    t.SetPosition(at + away / length * step);
}

void DealDamageKnockBack::DealDamage(Health& target, int32_t, float) {
    engine::Log::Error("DealDamageKnockBack on " + GetGameObject().Path() + ": a hit with a protection window (on " +
                       target.GetGameObject().Path() + ") is not supported; nothing was dealt.");
}
