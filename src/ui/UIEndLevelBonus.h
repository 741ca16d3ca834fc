#pragma once
// After a won level: double the gold collected in it for a rewarded video ("End_Level_Bonus").
// A bar counts COUNTDOWN game seconds down, then the panel closes; the next level start
// closes it too. The amount follows the level's gold while coins still arrive, and is granted
// at most once a showing.
// Bus: hears GoldChange (the amount); raises GoldChange through PlayerSave. Clock: the countdown on game time, the pop on real time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/PopScale.h"

class UIEndLevelBonus : public engine::Component {
public:
    static constexpr float COUNTDOWN = 5.0f;
    static constexpr const char* PLACEMENT = "End_Level_Bonus";

    engine::Ref<PopScale> popScale;
    engine::Ref<engine::Button> bonusBtn;
    engine::Ref<engine::Image> barFill;
    engine::Ref<engine::Text> goldBonusText;

    void Show();
    void Close();
    bool IsShown() const;
    // Seconds left on the bar.
    float Remaining() const;
    int OfferedGold() const { return offeredGold; }
    int Granted() const { return granted; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAmount();
    void OnBonus();
    void OnReward(int showing);
    engine::Tween countdown;
    int offeredGold = 0;
    int showings = 0;
    int grantedShowing = 0;  // the showing whose reward was granted
    int granted = 0;
};
