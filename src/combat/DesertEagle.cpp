#include "combat/DesertEagle.h"

#include "combat/Projectile.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void DesertEagle::Shoot() {
    const float now = engine::Time::GameTime();
    if (!(now > LastFired + 1.0f / (globalFireRate * localFireRate))) return;
    engine::Transform* target = WeaponTarget();
    if (!target) return;
    LastFired = now;
    Projectile* p = FreeProjectile();
    if (!p) return;
    projectile = p;
    p->GetGameObject().SetActive(true);
    p->destination = target->Position() + glm::vec3(0.0f, AIM_HEIGHT, 0.0f) + GetTransform().Forward() * offset;
    onFireProjectile.Invoke(*this);
    onFireEvent.Invoke(*this);
}
