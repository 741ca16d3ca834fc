#pragma once
// One upgrade's button in a station's popup group: the upgrade's label and next level, its
// price or "MAX LEVEL", and one of three looks (UpgradeState). A click goes through the gold
// payment rule of the interface kit (shake at the cap or when short, the rewarded video from
// the seventh level on); a purchase raises the upgrade's level by one, lets the upgrade do
// its own part, raises its bus event and plays the upgrade click.
// The stat beside it (the IUpgradeStat of the same object) is initialised once, when the
// button wakes, and the button shows its state from then on. On a purchase the new level is
// written (LoadData) before anything hears of it, so every listener of the event reads the
// new level, and the button shows it whatever hears the event.
// Bus: raises the stat's EventID after a purchase (None is not raised: it reaches no one);
// GoldChange through PlayerSave when gold is paid. Clock: the kit's (real-time shake,
// game-time pulse).
#include <string>

#include "base/UpgradeState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine
class IUpgradeStat;

class UpgradeButton : public engine::Component {
public:
    static constexpr const char* MAX_LEVEL_TEXT = "MAX LEVEL";

    engine::Ref<engine::Transform> upgradeTransform;  // the button's rectangle: pop and shake
    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Text> upgradeLevel;  // label and level
    engine::Ref<engine::Image> upgradeAvailable;
    engine::Ref<engine::Text> upgradeGold;  // price or "MAX LEVEL"
    engine::Ref<engine::Image> upgradeMax;
    engine::Ref<engine::Image> upgradeAds;
    engine::Ref<engine::Component> iUpgradeStat;  // the IUpgradeStat of the same object

    void Awake() override;

    // Takes the stat and routes the click.
    void Init();
    // The stat's LoadData, then the label, the price and the look.
    void LoadData();
    // Shows the image of look `i` only.
    void UIActiveType(UpgradeState i);

    IUpgradeStat* Stat() const;
    UpgradeState Look() const { return look; }
    // "{0} \n Level {1}" with the label and the shown level.
    static std::string LevelText(const std::string& description, int level);

private:
    void OnClick();
    void Purchase();

    UpgradeState look = UpgradeState::Available;
};
