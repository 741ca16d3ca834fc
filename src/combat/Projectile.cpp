/*
 * Carries one pooled shot from the muzzle to its destination and back to rest. Init finds the
 * parts and takes the speed, OnEnable resets the flight, DoMove advances it, OnTriggerEnter deals
 * the damage, and Dispose shows the impact and switches the object off after a delay. While
 * disposing is set DoMove holds the shot still, and alreadyDealtDamage stops a second hit in the
 * same flight unless the shot may hit repeatedly.
 */
#include "combat/Projectile.h"

#include <algorithm>

#include "combat/Health.h"
#include "combat/IDealDamage.h"
#include "combat/ITrajectory.h"
#include "combat/Weapon.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

// Fills only the references still unset, so it can run more than once. The weapon has to be found
// before OnEnable detaches the shot, because the parent search reaches it only while the shot
// hangs under the gun.
void Projectile::FindParts() {
    engine::GameObject& self = GetGameObject();
    if (!weapon) weapon = self.GetComponentInParent<Weapon>();
    if (!trajectory) trajectory = self.GetComponent<ITrajectory>();
    if (!dealDamage) {
        for (size_t i = 0; i < self.ComponentCount(); ++i) {
            if (dynamic_cast<IDealDamage*>(self.ComponentAt(i))) {
                dealDamage = self.ComponentAt(i);
                break;
            }
        }
    }
}

void Projectile::Awake() { FindParts(); }

void Projectile::Init(const WeaponLocalData& weaponLocalData) {
    // A pool made under a gun that is switched off has not woken yet.
    FindParts();
    speed = weaponLocalData.projectileMoveSpeed;
    if (ITrajectory* path = trajectory.Get()) path->Init(*this);
    else
        engine::Log::Error("Projectile " + GetGameObject().Path() + ": no trajectory on its object; it will not move.");
    if (!Dealer())
        engine::Log::Error("Projectile " + GetGameObject().Path() +
                           ": no damage dealer on its object; it hurts nothing.");
}

void Projectile::OnEnable() {
    if (!detached) {
        // From its first flight on it moves in the world, no longer with the gun.
        detached = true;
        GetTransform().SetParent(nullptr, true);
    }
    if (engine::ParticleEffect* trail = trailVFX.Get()) trail->Play();
    if (engine::GameObject* m = model.Get()) m->SetActive(true);
    if (const Weapon* w = weapon.Get())
        if (const engine::Transform* muzzle = w->projectileSpawnPoint.Get())
            GetTransform().SetPositionAndRotation(muzzle->Position(), muzzle->Rotation());
    alreadyDealtDamage = false;
    progress = 0.0f;
}

float Projectile::TotalDamage() const {
    const Weapon* w = weapon.Get();
    return w ? w->globalDamage * static_cast<float>(w->localDamage) : 0.0f;
}

float Projectile::DoMove() {
    if (disposing) return 0.0f;
    if (const Weapon* w = weapon.Get())
        if (const engine::Transform* muzzle = w->projectileSpawnPoint.Get()) startPos = muzzle->Position();
    const float dt = engine::Time::DeltaTime();
    if (fixedFlyTime) {
        progress += dt / flyTime;
    } else {
        // Speed becomes a share of the whole path, not of what remains: at 20 units per second
        // over 10 units, a step of 0.05 s adds 0.1. The distance is measured on each step because
        // the muzzle may have moved.
        const float distance = Dist();
        // Nowhere to go: arrived.
        progress = distance > 0.0f ? std::min(progress + speed / distance * dt, 1.0f) : 1.0f;
    }
    if (ITrajectory* path = trajectory.Get()) path->DoMove(startPos, destination, progress);
    return progress;
}

void Projectile::Dispose() {
    disposing = true;
    // Remembered so that OnTriggerEnter can tell contacts of the arrival frame from later ones.
    disposedFrame = engine::Time::FrameCount();
    if (engine::AudioSource* sound = hitVFX.Get()) sound->Play();
    if (engine::ParticleEffect* trail = trailVFX.Get()) trail->Stop(true, false);
    if (engine::ParticleEffect* impact = impactVFX.Get()) {
        if (impactVFXPlay) impact->Play();
        else impact->GetGameObject().SetActive(true);
    }
    if (engine::GameObject* m = model.Get()) m->SetActive(false);
    // The object stays on during the delay so that its impact can be seen and heard. It may be
    // destroyed in the meantime, so the callback holds a Ref and checks it instead of keeping a
    // bare pointer.
    const engine::Ref<Projectile> self(this);
    engine::DelayedCall(
        disposingTime,
        [self] {
            Projectile* p = self.Get();
            if (!p) return;
            p->disposing = false;
            p->GetGameObject().SetActive(false);
            // An impact shown by switching its object on has to be switched off again, or the next
            // Dispose would have nothing to turn on.
            if (!p->impactVFXPlay)
                if (engine::ParticleEffect* impact = p->impactVFX.Get()) impact->GetGameObject().SetActive(false);
        },
        true);
}

IDealDamage* Projectile::Dealer() const { return dealDamage ? dynamic_cast<IDealDamage*>(dealDamage.Get()) : nullptr; }

void Projectile::DoDamage(Health& target, int32_t amount) {
    if (IDealDamage* dealer = Dealer()) dealer->DealDamage(target, amount);
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    if (alreadyDealtDamage) return;
    // The physics step after the arrival still counts; later contacts of a spent shot do not.
    if (disposing && engine::Time::FrameCount() != disposedFrame) return;
    Health* health = other.GetGameObject().GetComponent<Health>();
    // A collider without Health does not spend the shot.
    if (!health) return;
    const Weapon* w = weapon.Get();
    // Without a weapon the hit still reaches the dealer, with an amount of 0.
    DoDamage(*health, w ? w->HitDamage() : 0);
    if (!dealDamageMultipleTimes) alreadyDealtDamage = true;
}
