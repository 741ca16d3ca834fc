#pragma once
// The black panel over the screen while a teleport pad carries the player: it fades in when
// it is shown and, asked to fade out, jumps to a faint 0.25 and clears, then hides itself.
// Bus: none. Clock: real time (the transfer pauses the game).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

class UITeleport : public engine::Component {
public:
    static constexpr float FADE_IN_SECONDS = 1.0f;
    static constexpr float FADE_OUT_START = 0.25f;

    engine::Ref<engine::Image> blackPanel;

    void FadeIn(float duration);
    void FadeOut(float duration);

    void OnEnable() override;

private:
    engine::Tween fade;
};
