/*
 * Turns the Health's damage and revival events into a timed weight on the animator's hit layer.
 * Both events end in Play, which starts one tween for each renderer active in the hierarchy. The
 * renderers only gate and own the tweens; the weight they set is a single one, shared through the
 * animator.
 */
#include "combat/PlayerHitEffect.h"

#include "combat/Health.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

void PlayerHitEffect::Awake() {
    Health* h = player.Get();
    if (!h) return;
    h->onSufferDamage.AddListener(
        engine::Event<Health&, int32_t>::Listener::Bind(this, &PlayerHitEffect::OnSufferDamage));
    h->onRevive.AddListener(engine::Event<Health&>::Listener::Bind(this, &PlayerHitEffect::OnRevive));
}

void PlayerHitEffect::OnSufferDamage(Health& h, int32_t) {
    // A hit that leaves no health gives neither blink nor sound.
    if (h.currentHealth > 0) Play(preRends, true);
}

void PlayerHitEffect::Play(const std::vector<engine::Ref<engine::Renderer>>& renderers, bool playAudio) {
    for (const engine::Ref<engine::Renderer>& r : renderers)
        if (engine::Renderer* rend = r.Get()) PlaySingle(*rend);
    if (playAudio && playAudioOnHit)
        if (engine::AudioSource* sound = audioSource.Get()) sound->Play();
}

void PlayerHitEffect::PlaySingle(engine::Renderer& rend) {
    // The list can hold renderers of hidden skins, and these start no tween.
    if (!rend.GetGameObject().ActiveInHierarchy()) return;
    const Health* h = player.Get();
    const float window = h ? h->invincibilityDur : 0.0f;
    // The callbacks copy the Ref and resolve it on each call, so they depend neither on this
    // component nor on a raw animator pointer.
    const engine::Ref<engine::Animator> animator = anim;
    engine::Progress(
        [animator](float) {
            if (engine::Animator* a = animator.Get()) a->SetLayerWeight(HIT_LAYER, 1.0f);
        },
        window)
        .OnComplete([animator] {
            if (engine::Animator* a = animator.Get()) a->SetLayerWeight(HIT_LAYER, 0.0f);
        })
        .SetTarget(&rend);
}
