#pragma once
// A number label that rolls to a new value: SetTargetValue animates the shown value over
// ROLL_SECONDS of real time (whole numbers on the way), or shows it at once when forced; a new
// target restarts the roll from what is shown. With useSeparator thousands are grouped with
// commas whatever the locale (1,000); without, the plain number. Disabled mid-roll, it shows
// the target at once.
// Bus: none. Clock: real time.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

class UITextCountAnimation : public engine::Component {
public:
    static constexpr float ROLL_SECONDS = 1.0f;

    bool useSeparator = true;
    engine::Ref<engine::Text> textLabel;  // the text of the same object when unset
    int32_t currentValue = 0;
    int32_t targetValue = 0;
    engine::Tween tween;

    void Awake() override;
    void OnDisable() override;

    void SetTargetValue(int32_t newTarget, bool force);
    void SetText(int32_t number);

    // "1,234,567" with commas, or "1234567".
    static std::string Format(int32_t number, bool useSeparator);
};
