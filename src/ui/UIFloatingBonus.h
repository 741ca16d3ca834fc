#pragma once
// A bonus that flies across the screen for FLIGHT_SECONDS, swaying up and down; tapping it
// asks for a rewarded video ("Floating_Bonus_Gold" / "Floating_Bonus_Diamond") and the reward
// adds a random amount (minBonusAmount to maxBonusAmount, both included, drawn as it shows).
// It hides when the flight ends; a reward closes it (animated).
// Bus: GoldChange or DiamondChange through PlayerSave. Clock: the flight on game time.
#include <string>

#include <glm/glm.hpp>

#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/PopScale.h"

class UIFloatingBonus : public engine::Component {
public:
    static constexpr float FLIGHT_SECONDS = 5.0f;
    static constexpr float SWAY = 100.0f;  // reference pixels up and down
    static constexpr float WAVE = 15.0f;   // radians of sway over the flight

    engine::Ref<PopScale> popScale;
    CurrencyType currencyType = CurrencyType::Gold;
    engine::Ref<engine::RectTransform> rectTransform;  // the moving element (this object)
    engine::Ref<engine::RectTransform> startPos;       // reference points beside it
    engine::Ref<engine::RectTransform> endPos;
    engine::Ref<engine::Button> bonusBtn;
    engine::Ref<engine::Text> amountText;
    int minBonusAmount = 0;
    int maxBonusAmount = 0;
    engine::Tween sinTween;
    glm::vec3 newPos{0.0f};
    int bonusAmount = 0;

    void Show();
    bool IsShown() const;
    std::string Placement() const;
    float FlightProgress() const { return progress; }
    int Granted() const { return granted; }

    // Where the element is at flight progress t (0 to 1), between the two reference points.
    static glm::vec3 FlightPosition(const glm::vec2& start, const glm::vec2& end, float t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fly();
    void MoveTo(float t);
    void OnBonus();
    void OnReward(int amount);
    float progress = 0.0f;
    int granted = 0;
};
