/*
 * Picks a target at intervals, while turning runs every frame toward that target's current
 * position. Init must come first: without an owner a scan clears the target and stops, which
 * leaves the weapon nothing to shoot at. Weapon reads `target` directly, so a new choice counts
 * from its next check.
 */
#include "combat/WeaponAutoAim.h"

#include <algorithm>

#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

void WeaponAutoAim::Init(engine::Transform& ownerTransform, const WeaponLocalData& weaponLocalData,
                         bool ignoreObstacle) {
    targetMask = engine::LayerMask::GetMask({"Enemies"});
    // A zero mask makes Scan skip the raycast altogether.
    obstacleMask = ignoreObstacle ? 0u : engine::LayerMask::GetMask({"Obstacles"});
    scanRadius = weaponLocalData.fireRange;
    potentialTargets.clear();
    potentialTargets.reserve(HIT_SLOTS);
    hits.fill(nullptr);
    ownerTF = &ownerTransform;
}

void WeaponAutoAim::Update() {
    const float now = engine::Time::GameTime();
    // lastScanTimestamp starts at 0, so with the default interval a gun added at game time 20
    // scans in its first Update.
    if (durationBetweenScans < now - lastScanTimestamp) {
        Scan();
        lastScanTimestamp = now;
    }
    engine::Transform* t = target.Get();
    engine::Transform* ownerT = ownerTF.Get();
    if (!t || !ownerT) return;
    aimDirection = t->Position() - ownerT->Position();
    Tamsk::Utilities::LookAtDirection(*ownerT, aimDirection, TURN_SPEED, true);
}

void WeaponAutoAim::Scan() {
    // Dropped first, so a scan that finds nobody visible leaves no target.
    target.Reset();
    engine::Transform* ownerT = ownerTF.Get();
    if (!ownerT) return;
    const glm::vec3 from = ownerT->Position();
    const int count = engine::Physics::OverlapSphere(from, scanRadius, hits.data(), HIT_SLOTS, targetMask);
    if (count <= 0) return;

    potentialTargets.clear();
    const engine::Transform& self = GetTransform();
    const int considered = std::min(overlapMaximum, count);
    for (int i = 0; i < considered; ++i) {
        engine::Collider* c = hits[static_cast<size_t>(i)];
        if (!c) continue;
        engine::GameObject& o = c->GetGameObject();
        // Colliders on the weapon's own object or below it are not targets.
        if (&o == &GetGameObject() || o.GetTransform().IsChildOf(self)) continue;
        potentialTargets.emplace_back(&o.GetTransform());
    }
    const auto distance = [&from](const engine::Ref<engine::Transform>& r) {
        const glm::vec3 d = r->Position() - from;
        // Squared distance sorts the same as distance and needs no root.
        return glm::dot(d, d);
    };
    std::sort(potentialTargets.begin(), potentialTargets.end(),
              [&distance](const auto& a, const auto& b) { return distance(a) < distance(b); });

    for (const engine::Ref<engine::Transform>& candidate : potentialTargets) {
        raycastDirection = candidate->Position() - from;
        const float length = glm::length(raycastDirection);
        if (obstacleMask != 0 && engine::Physics::Raycast(from, raycastDirection, length, obstacleMask)) continue;
        // Nearest first, so the first unblocked one wins: with enemies at 4, 6 and 9 and the first
        // hidden, 6 is taken.
        target = candidate;
        return;
    }
}
