/*
 * Plays the opening of a chest in three steps: landing, lid bursting open, reward.
 * OpenChestResponse queues the skeleton's animations and schedules the first two steps by delay,
 * while the third waits for the end event of the "open" animation. Each step sets a flag that can
 * be read from outside, then shows its effects and plays a sound.
 */
#include "base/ChestAnim.h"

#include "base/ChestAnimEvent.h"
#include "combat/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ChestAnim::Start() {
    chestAnimState = chestAnim;
    // This is the one path to ChestReward here; without the event component the reward card stays
    // hidden.
    if (ChestAnimEvent* e = chestAnimEvent.Get())
        e->onFinishAnimation.AddListener(engine::Event<>::Listener::Bind(this, &ChestAnim::ChestReward));
}

void ChestAnim::OnDisable() {
    // Claimed before the presentation ended: nothing of it runs on a chest that is gone.
    fallCall.Kill();
    openingCall.Kill();
}

void ChestAnim::OpenChestResponse() {
    if (engine::SkeletonAnimation* s = chestAnim.Get()) {
        s->useUnscaledTime = true;
        // SetAnimation starts the track afresh and the others queue behind it in this order. All
        // use track 0, the one ChestPose reads to move the model.
        s->SetAnimation(0, APPEAR, false);
        s->AddAnimation(0, IDLE, true, 0.0f);
        s->AddAnimation(0, OPEN, false, OPEN_DELAY);
        s->AddAnimation(0, OPEN_IDLE, true, OPEN_IDLE_DELAY);
    }
    const engine::Ref<ChestAnim> self(this);
    fallCall = engine::DelayedCall(FALL_SECONDS, [self] {
        if (ChestAnim* a = self.Get()) a->ChestFall();
    });
    openingCall = engine::DelayedCall(OPENING_SECONDS, [self] {
        if (ChestAnim* a = self.Get()) a->ChestOpening();
    });
}

void ChestAnim::ChestFall() {
    fallen = true;
    if (engine::ParticleEffect* p = chestDropParticle.Get()) {
        // The particle object is built inactive and without play on awake, so it needs both the
        // activation and the Play.
        p->GetGameObject().SetActive(true);
        p->Play();
    }
    PlayOnce(AudioType::ChestFall);
}

void ChestAnim::ChestOpening() {
    opened = true;
    Show(openedAnim.Get());
    if (engine::ParticleEffect* p = openedParticle.Get()) {
        p->GetGameObject().SetActive(true);
        p->Play();
    }
    PlayOnce(AudioType::ChestOpening);
}

void ChestAnim::ChestReward() {
    // A repeated end event changes nothing: the card and its sound come once.
    if (rewarded) return;
    rewarded = true;
    Show(chestTypeAnim.Get());
    PlayOnce(AudioType::ChestReward);
}

void ChestAnim::Show(engine::Animation* anim) {
    if (!anim) return;
    // ShownClip leaves both the component and its object off, so both are switched on, the
    // component first.
    anim->SetEnabled(true);
    anim->GetGameObject().SetActive(true);
}

void ChestAnim::PlayOnce(AudioType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type, 0.0f, false, false);
}
