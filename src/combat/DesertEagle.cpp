/*
 * Takes the base weapon's shot and moves its destination past the aim point before the fire events
 * go out; no shot, no events.
 */
#include "combat/DesertEagle.h"

#include "combat/Projectile.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void DesertEagle::Shoot() {
    glm::vec3 aimAt(0.0f);
    Projectile* p = TakeShot(aimAt);
    if (!p) return;
    p->destination = aimAt + GetTransform().Forward() * offset;
    onFireProjectile.Invoke(*this);
    onFireEvent.Invoke(*this);
}
