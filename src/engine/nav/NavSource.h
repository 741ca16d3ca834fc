#pragma once
// A box that the navigation surface is baked from: a walkable floor (its top face is the
// ground) or an obstacle (walls, barrier models, gates: nothing walks inside its footprint
// between its bottom and top). Only active, enabled sources take part, and only in the
// bakes made while they are so.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSource final : public Component {
public:
    enum class Kind : uint8_t { Walkable, Obstacle };

    Kind kind = Kind::Walkable;
    glm::vec3 size{1.0f};    // local box size, scaled by the transform
    glm::vec3 center{0.0f};  // local box centre
    // An obstacle that comes and goes (a barrier, a room's gate, a pad's fence): cut into the
    // surface as a box widened by the agent radius, so that a refresh rebuilds only the tiles
    // it touches. Walls and floors stay in the baked layers.
    bool carving = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    int32_t slot = -1;
};

}  // namespace engine
