/*
 * Runs the beam as an on/off switch that Update checks each frame against the weapon's target,
 * with `saver` as the off flag. Update lights the beam when a target appears, moves its ends while
 * it has one, and calls SwitchOff when it is gone. The trigger callbacks keep `zombie` pointing at
 * one enemy in the end volume, which LaserGun reads. Death blocks Update until revival, while
 * pause and resume touch only the sound.
 */
#include "combat/Laser.h"

#include "combat/Health.h"
#include "combat/Weapon.h"
#include "data/PlayerSave.h"
#include "engine/anim/ParticleEffect.h"
#include "combat/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "foundation/Observer.h"
#include "gameplay/GPExecutor.h"
#include "gameplay/GameLayers.h"

void Laser::Start() {
    // Keeps a repeated Start from subscribing twice, and tells OnDestroy whether there is anything
    // to remove.
    if (listening) return;
    listening = true;
    if (Health* h = player.Get()) {
        h->onDeath.AddListener(engine::Event<Health&>::Listener::Bind(this, &Laser::OnPlayerDeath));
        h->onRevive.AddListener(engine::Event<Health&>::Listener::Bind(this, &Laser::OnPlayerRevive));
    }
    Observer::Instance().AddObserver(EventID::TryWeapon, CallbackObserverVoid::Bind(this, &Laser::PauseSound));
    if (GPExecutor::IsExist()) {
        // Kept so that OnDestroy unhooks from the same executor it subscribed to.
        executor = GPExecutor::Instance();
        executor->onPauseGame.AddListener(engine::Event<>::Listener::Bind(this, &Laser::PauseSound));
        executor->onResumeGame.AddListener(engine::Event<>::Listener::Bind(this, &Laser::ResumeSound));
    }
    // Update takes a disabled line as its cue to light the beam, so line and volume must begin
    // dark, in step with `saver`.
    if (engine::LineRenderer* line = laserLine.Get()) line->SetEnabled(false);
    if (engine::Collider* v = volume.Get()) v->SetEnabled(false);
}

void Laser::OnDestroy() {
    if (!listening) return;
    if (Health* h = player.Get()) {
        h->onDeath.RemoveListener(engine::Event<Health&>::Listener::Bind(this, &Laser::OnPlayerDeath));
        h->onRevive.RemoveListener(engine::Event<Health&>::Listener::Bind(this, &Laser::OnPlayerRevive));
    }
    Observer::Instance().RemoveObserver(EventID::TryWeapon, CallbackObserverVoid::Bind(this, &Laser::PauseSound));
    if (GPExecutor* ex = executor.Get()) {
        ex->onPauseGame.RemoveListener(engine::Event<>::Listener::Bind(this, &Laser::PauseSound));
        ex->onResumeGame.RemoveListener(engine::Event<>::Listener::Bind(this, &Laser::ResumeSound));
    }
}

void Laser::OnTriggerEnter(engine::Collider& other) {
    Health* h = other.GetGameObject().GetComponent<Health>();
    // A later enemy replaces the earlier one, so a single enemy burns at a time.
    if (h && other.GetGameObject().Layer() == GameLayers::ENEMIES) zombie = h;
}

void Laser::OnTriggerExit(engine::Collider& other) {
    // Only the one burning: another passing through the beam's end leaves it lit.
    if (other.GetGameObject().GetComponent<Health>() == zombie.Get()) zombie = nullptr;
}

void Laser::Update() {
    if (const Health* z = zombie.Get(); z && z->currentHealth < 1) zombie = nullptr;  // the dead report no exit
    // OnPlayerDeath has already put the beam out; returning here keeps it out even if the weapon
    // still has a target.
    if (playerIsDead) return;
    const Weapon* gun = weapon.Get();
    // A gun switched off (the player in a teleport) shows no beam, as it burns nothing.
    const engine::Transform* target = gun && gun->IsEnabled() ? gun->WeaponTarget() : nullptr;
    if (!target) {
        // The flag keeps SwitchOff from running again on every frame without a target.
        if (!saver) SwitchOff();
        return;
    }
    engine::LineRenderer* line = laserLine.Get();
    const glm::vec3 end = target->Position() + glm::vec3(0.0f, BEAM_HEIGHT, 0.0f);
    if (line) {
        const engine::Transform* muzzle = gun->projectileSpawnPoint.Get();
        line->SetPosition(0, muzzle ? muzzle->Position() : gun->GetTransform().Position());
        line->SetPosition(1, end);
    }
    if (engine::GameObject* glow = hitEffect.Get()) glow->GetTransform().SetPositionAndRotation(end, glm::quat(1, 0, 0, 0));
    // Runs once per lighting, as the line is enabled inside. Without a line the beam never lights
    // and `saver` stays true.
    if (line && !line->IsEnabled()) {
        for (const engine::Ref<engine::ParticleEffect>& e : effects)
            if (engine::ParticleEffect* p = e.Get(); p && !p->IsPlaying()) p->Play();
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::LaserGun);
        saver = false;
        line->SetEnabled(true);
        if (engine::Collider* v = volume.Get()) v->SetEnabled(true);
    }
}

void Laser::SwitchOff() {
    if (engine::LineRenderer* line = laserLine.Get()) line->SetEnabled(false);
    if (engine::Collider* v = volume.Get()) v->SetEnabled(false);  // forgets its contacts
    // With no enemy held, LaserGun has nothing to burn.
    zombie = nullptr;
    for (const engine::Ref<engine::ParticleEffect>& e : effects)
        if (engine::ParticleEffect* p = e.Get(); p && p->IsPlaying()) p->Stop(true, false);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAudio(AudioType::LaserGun);
    saver = true;
}

void Laser::OnPlayerDeath(Health&) {
    SwitchOff();
    playerIsDead = true;
}

// Only lifts the block; the next Update relights the beam if there is a target.
void Laser::OnPlayerRevive(Health&) { playerIsDead = false; }

// Update will not run while this is disabled, so the beam has to be put out here.
void Laser::OnDisable() { SwitchOff(); }

void Laser::PauseSound() {
    // Leaves the line and `saver` alone, so ResumeSound can still tell that the beam is lit.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAudio(AudioType::LaserGun);
}

void Laser::ResumeSound() {
    const Weapon* gun = weapon.Get();
    const engine::LineRenderer* line = laserLine.Get();
    // Each of these must hold, or a resume would start the loop with no beam showing.
    if (!gun || PlayerSave::GetWeaponIsUsing() != gun->weaponLocalData.id || !line || !line->IsEnabled()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::LaserGun);
}
