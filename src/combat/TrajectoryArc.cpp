/*
 * Draws one bend per switch-on, around x = 0 when there is no player; DoMove then only evaluates
 * that curve.
 */
#include "combat/TrajectoryArc.h"

#include "combat/PlayerController.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TrajectoryArc::OnEnable() {
    engine::Random& random = engine::Engine::Current().GetRandom();
    const PlayerController* player = Tamsk::Utilities::Player();
    const float playerX = player ? player->GetTransform().Position().x : 0.0f;
    controlPoint.x = playerX + random.Range(-SIDE_SPREAD, SIDE_SPREAD);
    controlPoint.y = random.Range(MIN_HEIGHT, outerRange);
}

void TrajectoryArc::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    engine::Transform& tf = GetTransform();
    lastPos = tf.Position();
    const float u = 1.0f - t;
    // The two equal inner control points merge, as 3tu^2 + 3t^2u = 3tu; at t = 0.5 the weights are
    // 0.125, 0.75 and 0.125.
    const glm::vec3 position = u * u * u * startPos + 3.0f * t * u * controlPoint + t * t * t * endPos;
    tf.SetPosition(position);
    Face(position - lastPos);
}
