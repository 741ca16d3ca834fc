#pragma once
// Throws currency pieces from the scene's pools (ObjectPoolType Gold and Diamond) on the
// ground around a point: each hops 0.2 s to a spot within RandomSpreadRange and only then
// joins the collector's list, so a piece cannot be picked up while it hops. The public drops
// are bound to the dropper's death by the builder that makes it.
// Bus: none. Clock: game time (the hop).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CollectibleDrop : public engine::Component {
public:
    static constexpr float DROP_RAISE = 0.1f;  // over the drop point
    static constexpr float HOP_HEIGHT = 0.2f;
    static constexpr float HOP_SECONDS = 0.2f;

    glm::vec3 deltaPos{0.0f};  // the last scatter drawn
    float RandomSpreadRange = 0.0f;
    int32_t GoldsDropAmount = 0;
    int32_t DiamondsDropAmount = 0;

    void DropGold();
    void DropDiamond();
    void DropGold(const glm::vec3& pos);
    void DropDiamond(const glm::vec3& pos);

protected:
    void DropCurrency(int32_t amount, int32_t opType);
    void DropCurrency(const glm::vec3& pos, int32_t amount, int32_t opType);
};
