/*
 * Spreads one blow over the colliders a sphere query finds around the target. The target gets no
 * separate hit: it is hurt only as one of the colliders found. The query's buffer is a member,
 * reused from blow to blow.
 */
#include "combat/DealAreaDamage.h"

#include "combat/Health.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void DealAreaDamage::Start() { enemies = engine::LayerMask::GetMask({"Enemies"}); }

void DealAreaDamage::DealDamage(Health& target, int32_t amount) {
    // A dealer asked before it started still knows whom it may hit.
    if (enemies == 0) enemies = engine::LayerMask::GetMask({"Enemies"});
    const int n = engine::Physics::OverlapSphere(target.GetTransform().Position(), radius, hitColliders.data(),
                                                 MAX_COLLIDERS, enemies);
    // Entries from n on may be left from an earlier blow that found more.
    for (int i = 0; i < n; ++i) {
        Health* h = hitColliders[static_cast<size_t>(i)]->GetGameObject().GetComponent<Health>();
        if (!h || h->currentHealth < 0) break;
        h->SufferDamage(amount, 0.0f);
    }
}

void DealAreaDamage::DealDamage(Health& target, int32_t amount, float) {
    if (target.currentHealth >= 0) target.SufferDamage(amount, 0.0f);
}
