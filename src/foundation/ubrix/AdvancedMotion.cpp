/*
 * Builds the hop from separate tweens per axis, the vertical one being two tweens chained through
 * a completion callback.
 */
#include "foundation/ubrix/AdvancedMotion.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Ubrix {

engine::Tween AdvancedMotion::DoParabolaMotion(engine::Transform& transform, const glm::vec3& destination, float height,
                                               float duration) {
    // Going from y 1 to y 3 with height 2 peaks at max(1, 3) + 2 = 5, so the arc clears the higher
    // end.
    const float peak = std::max(transform.Position().y, destination.y) + height;
    const float half = duration / 2.0f;
    // The callback runs half the duration later, so it looks the transform up again and starts no
    // fall if it is gone.
    engine::Ref<engine::Transform> ref(&transform);
    engine::DoMoveY(transform, peak, half).SetEase(engine::Ease::OutQuad).OnComplete([ref, destination, half] {
        if (engine::Transform* t = ref.Get()) engine::DoMoveY(*t, destination.y, half).SetEase(engine::Ease::InQuad);
    });
    engine::DoMoveX(transform, destination.x, duration).SetEase(engine::Ease::Linear);
    return engine::DoMoveZ(transform, destination.z, duration).SetEase(engine::Ease::Linear);
}

}  // namespace Ubrix
