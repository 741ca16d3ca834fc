/*
 * Shows one upgrade and sells it. Awake finds the stat on the same object, initialises it and
 * paints the button; from then on LoadData has the stat store and work out its values and then
 * picks one of three looks. A click hands the price and levels to the payment rule, which calls
 * Purchase back when the upgrade is paid for. Purchase raises the level, stores it, announces it
 * and repaints.
 */
#include "base/UpgradeButton.h"

#include <vector>

#include "base/IUpgradeStat.h"
#include "combat/AudioManager.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Observer.h"
#include "kit/UIUtilities.h"
#include "services/Advertisements.h"

void UpgradeButton::Awake() {
    Init();
    if (IUpgradeStat* stat = Stat()) {
        // Has to come before LoadData, since stats such as UpgradeBarrier ignore LoadData until
        // their Init has read the saved level.
        stat->Init();
        LoadData();  // the first look, so the button and the console tell the truth before the first visit
    }
}

void UpgradeButton::Init() {
    // A stat assigned beforehand is kept; otherwise the first IUpgradeStat among the components is
    // taken.
    if (!iUpgradeStat) {
        std::vector<engine::Component*> parts;
        GetGameObject().GetComponents(parts);
        for (engine::Component* c : parts)
            if (dynamic_cast<IUpgradeStat*>(c)) {
                iUpgradeStat = c;
                break;
            }
    }
    if (!Stat())
        engine::Log::Error("UpgradeButton " + GetGameObject().Path() + ": no upgrade beside it; it sells nothing");
    if (engine::Button* b = upgradeBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UpgradeButton::OnClick));
}

IUpgradeStat* UpgradeButton::Stat() const {
    // A component of another kind gives null here too, so callers need only the one null check.
    return iUpgradeStat ? dynamic_cast<IUpgradeStat*>(iUpgradeStat.Get()) : nullptr;
}

std::string UpgradeButton::LevelText(const std::string& description, int level) {
    return description + " \n Level " + std::to_string(level);
}

void UpgradeButton::LoadData() {
    IUpgradeStat* stat = Stat();
    if (!stat) return;
    stat->LoadData();
    if (engine::Text* t = upgradeLevel.Get()) t->SetText(LevelText(stat->Description, stat->CurLevelUI));
    engine::Button* button = upgradeBtn.Get();
    engine::Text* gold = upgradeGold.Get();
    // The cap is tested before the gold, so a finished upgrade shows neither a price nor a video
    // whatever the player owns.
    if (Tamsk::UIUtilities::IsMaxLevel(stat->CurLevelUI, stat->LevelMax)) {
        if (gold) {
            gold->SetText(MAX_LEVEL_TEXT);
            // An earlier price may have left the text red.
            gold->SetColor(engine::Color::White());
        }
        if (button) button->targetGraphic = upgradeMax.Get();
        UIActiveType(UpgradeState::Max);
    } else if (!Tamsk::UIUtilities::IsEnoughGold(stat->GoldCost) &&
               PlayerSave::CurrentGameLevel() + 1 > Tamsk::UIUtilities::VIDEO_FALLBACK_AFTER_LEVEL) {
        if (button) button->targetGraphic = upgradeAds.Get();
        // The price stays in view (red: short of it), so it never shows a level already bought.
        if (gold) Tamsk::UIUtilities::EnoughGoldTextResponse(stat->GoldCost, *gold);
        UIActiveType(UpgradeState::Ads);
    } else {
        // Reached with enough gold, but also with too little while the game level is still too low
        // for the video; the price is then red under the usual look.
        if (button) button->targetGraphic = upgradeAvailable.Get();
        if (gold) Tamsk::UIUtilities::EnoughGoldTextResponse(stat->GoldCost, *gold);
        UIActiveType(UpgradeState::Available);
    }
}

void UpgradeButton::UIActiveType(UpgradeState i) {
    look = i;
    if (engine::Image* img = upgradeAvailable.Get()) img->GetGameObject().SetActive(i == UpgradeState::Available);
    if (engine::Image* img = upgradeMax.Get()) img->GetGameObject().SetActive(i == UpgradeState::Max);
    if (engine::Image* img = upgradeAds.Get()) img->GetGameObject().SetActive(i == UpgradeState::Ads);
}

void UpgradeButton::OnClick() {
    IUpgradeStat* stat = Stat();
    engine::Transform* rect = upgradeTransform ? upgradeTransform.Get() : &GetTransform();
    if (!stat || !rect) return;
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    // Payment may complete after this call has returned, so the callback checks that the button
    // still exists.
    const engine::Ref<UpgradeButton> self(this);
    Tamsk::UIUtilities::InteractableBtnResponse(
        *rect, stat->GoldCost, stat->CurLevelUI, stat->LevelMax, ads && ads->IsRewardVideoAvailable(),
        [self] {
            if (UpgradeButton* b = self.Get()) b->Purchase();
        },
        EventIDName(stat->EventID));
}

void UpgradeButton::Purchase() {
    IUpgradeStat* stat = Stat();
    if (!stat) return;
    // With UpgradeBarrier at stored level 2, this makes 3; its LoadData saves the 3 and then
    // passes 4 on as the next level to show and price.
    stat->UpgradeLevel += 1;
    stat->LoadData();  // stored (or the guard's) before anyone hears of it
    stat->UpgradeSuccess();
    if (stat->EventID != EventID::None) Observer::Instance().Notify(stat->EventID);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::ClickUpgrade);
    // Repaints this button last, after the listeners have run, so the gold left and any new cap
    // show in its look.
    LoadData();
}
