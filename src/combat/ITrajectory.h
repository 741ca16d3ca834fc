#pragma once
// The path of a projectile: each step places the projectile (position and rotation together)
// at progress t between the start S and the end E. The base path does nothing.
// Bus: none. Clock: none (the projectile advances t).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Projectile;

class ITrajectory : public engine::Component {
public:
    engine::Ref<Projectile> proj;  // the projectile it moves

    virtual void Init(Projectile& p);
    virtual void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t);

protected:
    // Turns the object to face along `direction`; a zero direction keeps the rotation.
    void Face(const glm::vec3& direction);
};
