#pragma once
// The trap's recharge dial: hidden while the trap is ready; during a recharge its background
// shows and its fill runs from empty to full over RECHARGE_SECONDS, then it hides and the
// trap is told it is ready again.
// Bus: none. Clock: game time (it freezes while paused).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class TrapUnlockedUI : public engine::Component {
public:
    static constexpr float RECHARGE_SECONDS = 5.0f;

    engine::Ref<engine::Image> circleBG;
    engine::Ref<engine::Image> circleFill;

    void PlayRecharge(std::function<void()> action);

    void Start() override;

private:
    void ShowBackground(bool shown);
    engine::Tween recharge;
};
