/*
 * Flashes renderers by tweening one shader float, started by a Health's damage event or by a
 * direct Play call. Each renderer gets its own tween, and every step writes through SetLumin.
 */
#include "combat/HitEffect.h"

#include "combat/Health.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

const int HitEffect::LUMIN = engine::MaterialPropertyBlock::PropertyToId("_Lumin");

void HitEffect::Awake() {
    engine::GameObject* source = sufferDamageGO.Get();
    if (Health* h = source ? source->GetComponent<Health>() : nullptr)
        h->onSufferDamage.AddListener(
            engine::Event<Health&, int32_t>::Listener::Bind(this, &HitEffect::OnSufferDamage));
}

void HitEffect::Play(const std::vector<engine::Ref<engine::Renderer>>& renderers) {
    for (const engine::Ref<engine::Renderer>& r : renderers)
        if (engine::Renderer* rend = r.Get()) PlaySingle(*rend);
}

void HitEffect::SetLumin(engine::Renderer& rend, float value) {
    // Loading the renderer's own properties first replaces what the shared block held from the
    // previous renderer.
    rend.GetPropertyBlock(block);
    block.SetFloat(LUMIN, value);
    rend.SetPropertyBlock(block);
}

void HitEffect::PlaySingle(engine::Renderer& rend) {
    if (!rend.GetGameObject().ActiveInHierarchy()) return;
    // Held as Refs and looked up on each step, since either object may go before the tween ends.
    const engine::Ref<HitEffect> self(this);
    const engine::Ref<engine::Renderer> target(&rend);
    // Ease-out progress e: the value intensity x (1 - e) is intensity x (1 - u)^2.
    engine::Progress(
        [self, target](float e) {
            // With intensity 1, half the duration gives e = 0.75 and a value of 0.25.
            HitEffect* h = self.Get();
            engine::Renderer* r = target.Get();
            if (h && r) h->SetLumin(*r, h->intensity * (1.0f - e));
        },
        duration)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(&rend);
}
