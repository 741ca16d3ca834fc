/*
 * Moves the chest's body and lid by code, from the name and time of the animation on track 0. Each
 * frame works out a height, a squash, a rock and a lid angle, then writes them all, so whatever
 * the current animation does not use goes back to rest. The pose depends on the track time alone
 * and keeps no state between frames.
 */
#include "base/ChestPose.h"

#include <algorithm>
#include <cmath>

#include "base/ChestAnim.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"

namespace {

constexpr float SQUASH_SECONDS = 0.3f;
constexpr float SQUASH = 0.25f;
constexpr float ROCK_DEGREES = 4.0f;
constexpr float ROCK_SPEED = 9.0f;

}  // namespace

void ChestPose::LateUpdate() {
    const engine::SkeletonAnimation* s = skeleton.Get();
    engine::Transform* b = body.Get();
    engine::SkeletonAnimation::TrackInfo info;
    if (!s || !b || !s->GetCurrent(0, info)) return;
    const float t = info.trackTime;
    float y = 0.0f, squash = 0.0f, rock = 0.0f, lidAngle = 0.0f;
    if (info.animation == ChestAnim::APPEAR) {
        const float fall = std::min(1.0f, t / ChestAnim::FALL_SECONDS);
        // Squaring makes the fall speed up: halfway through the time the body is still at 6 x 0.75
        // = 4.5 m, and it reaches 0 at FALL_SECONDS.
        y = DROP_HEIGHT * (1.0f - fall * fall);
        const float after = t - ChestAnim::FALL_SECONDS;
        if (after >= 0.0f && after < SQUASH_SECONDS) squash = SQUASH * std::sin(after / SQUASH_SECONDS * 3.14159265f);
    } else if (info.animation == ChestAnim::IDLE) {
        rock = ROCK_DEGREES * std::sin(t * ROCK_SPEED);
    } else if (info.animation == ChestAnim::OPEN) {
        const float open = std::min(1.0f, t / LID_OPEN_SECONDS);
        lidAngle = LID_OPEN_DEGREES * open;
        // Negative squash stretches: at 0.15 s the body is 1.25 high and 0.875 wide, where the
        // landing gives 0.75 and 1.125.
        if (t < SQUASH_SECONDS) squash = -SQUASH * std::sin(t / SQUASH_SECONDS * 3.14159265f);
    } else if (info.animation == ChestAnim::OPEN_IDLE) {
        lidAngle = LID_OPEN_DEGREES;
        // The added 1 keeps the bob between 0 and 0.1, so the body does not sink into the floor.
        y = 0.05f * (1.0f + std::sin(t * 3.0f));
    }
    b->SetLocalPosition({0.0f, y, 0.0f});
    b->SetLocalScale({1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f});
    b->SetLocalEulerAngles({0.0f, 0.0f, rock});
    if (engine::Transform* l = lid.Get()) {
        // Only x is replaced; the lid keeps its other two angles.
        glm::vec3 e = l->LocalEulerAngles();
        e.x = lidAngle;
        l->SetLocalEulerAngles(e);
    }
}
