/*
 * Trigger callbacks keep the list of enemies in the flame, and Update works through it in a fixed
 * order: drop the dead, light the flame, deal the tick's damage, put the flame out once the target
 * is lost. The saver flag links these steps with the sound handlers, which read it to tell whether
 * the fire was burning. Start and OnDestroy pair their listeners through the listening flag.
 */
#include "combat/Flamethrower.h"

#include <algorithm>

#include "combat/Health.h"
#include "data/PlayerSave.h"
#include "engine/anim/ParticleEffect.h"
#include "combat/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "foundation/Observer.h"
#include "gameplay/GPExecutor.h"
#include "gameplay/GameLayers.h"

namespace {
// Looks only at the collider's own object, and gives null for one without Health or off the
// ENEMIES layer, so both trigger callbacks need a single check.
Health* EnemyHealth(engine::Collider& other) {
    engine::GameObject& o = other.GetGameObject();
    Health* h = o.GetComponent<Health>();
    return h && h->GetGameObject().Layer() == GameLayers::ENEMIES ? h : nullptr;
}
}  // namespace

void Flamethrower::Awake() {
    Weapon::Awake();
    enemyList.reserve(EXPECTED_VICTIMS);
}

void Flamethrower::Start() {
    // A second Start would register every handler twice.
    if (listening) return;
    listening = true;
    if (Health* h = player.Get())
        h->onDeath.AddListener(engine::Event<Health&>::Listener::Bind(this, &Flamethrower::OnPlayerDeath));
    Observer::Instance().AddObserver(EventID::TryWeapon, CallbackObserverVoid::Bind(this, &Flamethrower::PauseSound));
    if (GPExecutor::IsExist()) {
        // Kept so that OnDestroy unsubscribes from this same instance without asking the singleton
        // again.
        executor = GPExecutor::Instance();
        executor->onPauseGame.AddListener(engine::Event<>::Listener::Bind(this, &Flamethrower::PauseSound));
        executor->onResumeGame.AddListener(engine::Event<>::Listener::Bind(this, &Flamethrower::ResumeSound));
    }
}

void Flamethrower::OnDestroy() {
    if (!listening) return;
    if (Health* h = player.Get())
        h->onDeath.RemoveListener(engine::Event<Health&>::Listener::Bind(this, &Flamethrower::OnPlayerDeath));
    Observer::Instance().RemoveObserver(EventID::TryWeapon,
                                        CallbackObserverVoid::Bind(this, &Flamethrower::PauseSound));
    if (GPExecutor* ex = executor.Get()) {
        ex->onPauseGame.RemoveListener(engine::Event<>::Listener::Bind(this, &Flamethrower::PauseSound));
        ex->onResumeGame.RemoveListener(engine::Event<>::Listener::Bind(this, &Flamethrower::ResumeSound));
    }
}

void Flamethrower::OnTriggerEnter(engine::Collider& other) {
    Health* h = EnemyHealth(other);
    if (!h) return;
    // A collider switched off inside the volume reports no exit: it may come back in.
    for (const engine::Ref<Health>& in : enemyList)
        if (in.Get() == h) return;
    enemyList.emplace_back(h);
}

void Flamethrower::OnTriggerExit(engine::Collider& other) {
    Health* h = EnemyHealth(other);
    if (!h) return;
    std::erase_if(enemyList, [h](const engine::Ref<Health>& in) { return in.Get() == h; });
}

void Flamethrower::Update() {
    // Comes before the ignition test, so a list holding only dead enemies cannot light the flame.
    std::erase_if(enemyList, [](const engine::Ref<Health>& in) {
        const Health* h = in.Get();
        return !h || h->currentHealth < 1;
    });
    engine::ParticleEffect* fire = flame.Get();
    // Only with a target: step 4 would put out a flame lit without one in the same frame.
    if (fire && !fire->IsPlaying() && !enemyList.empty() && WeaponTarget()) {
        fire->Play();
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Flamethrower);
        saver = false;
    }
    const float now = engine::Time::GameTime();
    // With localFireRate 0.2 and globalFireRate 2 a tick falls due after 0.1 seconds. LastFired
    // then takes the current time, so a long frame still gives one tick, not several.
    if (now > LastFired + localFireRate / globalFireRate) {
        LastFired = now;
        // Taken once per tick, so all enemies in the list suffer the same amount.
        const int32_t damage = HitDamage();
        // By index: a death may reach listeners that touch the list.
        for (size_t i = 0; i < enemyList.size(); ++i)
            if (Health* h = enemyList[i].Get()) h->SufferDamage(damage, 0.0f);
    }
    // Without the saver test, flame and sound would be stopped again on every frame that has no
    // target.
    if (!WeaponTarget() && !saver) PutOut();
}

void Flamethrower::PutOut() {
    if (engine::ParticleEffect* fire = flame.Get()) fire->Stop(true, false);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAudio(AudioType::Flamethrower);
    saver = true;
}

void Flamethrower::OnPlayerDeath(Health&) { PutOut(); }

void Flamethrower::OnDisable() {
    PutOut();
    // Switched off, the volume forgets its contacts without exits; they enter again when it is back.
    if (!GetGameObject().ActiveInHierarchy()) enemyList.clear();
}

void Flamethrower::PauseSound() {
    // Leaves the flame and saver as they are, so ResumeSound can still tell that the fire was
    // burning.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAudio(AudioType::Flamethrower);
}

void Flamethrower::ResumeSound() {
    if (PlayerSave::GetWeaponIsUsing() != weaponLocalData.id || enemyList.empty() || saver) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Flamethrower);
}
