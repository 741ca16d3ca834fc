#pragma once
// The opening presentation of a chest: the chest drops in, lands in a puff of dust, idles,
// bursts open with sparkles and then shows what it held. Starts on OpenChestResponse; the
// reward shows when the skeleton's "open" animation reaches its end event.
// Bus: none. Clock: real time throughout (the game is paused while it runs).
#include "combat/AudioType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animation;
class AudioSource;
class ParticleEffect;
class SkeletonAnimation;
}  // namespace engine
class ChestAnimEvent;

class ChestAnim : public engine::Component {
public:
    static constexpr const char* APPEAR = "xuathien";
    static constexpr const char* IDLE = "idle";
    static constexpr const char* OPEN = "open";
    static constexpr const char* OPEN_IDLE = "open_idle";
    static constexpr float OPEN_DELAY = 2.0f;       // queue delays of the skeleton runtime
    static constexpr float OPEN_IDLE_DELAY = 3.0f;
    static constexpr float FALL_SECONDS = 0.6666667f;  // the landing
    static constexpr float OPENING_SECONDS = 4.0f;     // the lid bursts open

    engine::Ref<ChestAnimEvent> chestAnimEvent;
    engine::Ref<engine::SkeletonAnimation> chestAnim;
    engine::Ref<engine::Animation> openedAnim;     // enabled (and shown) when the lid opens
    engine::Ref<engine::Animation> chestTypeAnim;  // enabled (and shown) with the reward
    engine::Ref<engine::ParticleEffect> openedParticle;
    engine::Ref<engine::ParticleEffect> chestDropParticle;
    engine::Ref<engine::SkeletonAnimation> chestAnimState;  // taken when it starts

    void Start() override;
    void OnDisable() override;

    void OpenChestResponse();
    void ChestFall();
    void ChestOpening();
    void ChestReward();

    bool HasFallen() const { return fallen; }
    bool HasOpened() const { return opened; }
    bool IsRewardShown() const { return rewarded; }

private:
    static void Show(engine::Animation* anim);
    static void PlayOnce(AudioType type);

    engine::Tween fallCall;
    engine::Tween openingCall;
    bool fallen = false;
    bool opened = false;
    bool rewarded = false;
};
