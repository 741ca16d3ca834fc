#pragma once
// A brightness flash on damaged models: each hit of sufferDamageGO's Health animates the
// renderers' "_Lumin" from intensity down to 0 over duration (intensity x (1 - u)^2), through
// one property block shared by its renderers. Renderers whose object is off do not flash.
// Bus: none; hears the Health's onSufferDamage. Clock: game time.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Renderer;
}
class Health;

class HitEffect : public engine::Component {
public:
    static const int LUMIN;

    std::vector<engine::Ref<engine::Renderer>> preRends;
    engine::Ref<engine::GameObject> sufferDamageGO;
    float duration = 0.15f;
    float intensity = 1.0f;
    engine::MaterialPropertyBlock block;

    void Play() { Play(preRends); }
    void Play(const std::vector<engine::Ref<engine::Renderer>>& renderers);
    void PlaySingle(engine::Renderer& rend);

    void Awake() override;

private:
    void OnSufferDamage(Health&, int32_t) { Play(); }
    void SetLumin(engine::Renderer& rend, float value);
};
