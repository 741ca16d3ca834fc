#pragma once
// The player's hit feedback: for the protection window of its Health (invincibilityDur, game
// time) the animator's hit layer (layer 1) has weight 1, then 0; a hit the player survives also
// plays the hit sound, a revival blinks without it.
// Bus: none; hears the player's Health (onSufferDamage, onRevive). Clock: game time.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Renderer;
}  // namespace engine
class Health;

class PlayerHitEffect : public engine::Component {
public:
    static constexpr int HIT_LAYER = 1;

    std::vector<engine::Ref<engine::Renderer>> preRends;
    engine::Ref<Health> player;
    engine::Ref<engine::Animator> anim;
    bool playAudioOnHit = true;
    engine::Ref<engine::AudioSource> audioSource;  // the hit sound

    void Play() { Play(preRends, true); }
    void PlayWithoutAudio() { Play(preRends, false); }
    void Play(const std::vector<engine::Ref<engine::Renderer>>& renderers, bool playAudio);
    void PlaySingle(engine::Renderer& rend);

    void Awake() override;

private:
    void OnSufferDamage(Health& h, int32_t amount);
    void OnRevive(Health&) { PlayWithoutAudio(); }
};
