/*
 * Writes the two reward amounts to their labels in Init and adds them to the stored totals in
 * Open, so the amounts must be set before Init.
 */
#include "base/CurrencyChest.h"

#include <string>

#include "data/PlayerSave.h"
#include "engine/ui/Text.h"

void CurrencyChest::Init() {
    SetChestType(ChestType::CurrencyChest);
    if (engine::Text* t = goldText.Get()) t->SetText(std::to_string(goldRewardAmount));
    if (engine::Text* t = diamondText.Get()) t->SetText(std::to_string(diamondRewardAmount));
}

void CurrencyChest::Open() {
    PlayerSave::SetGold(PlayerSave::Gold() + goldRewardAmount);
    PlayerSave::SetDiamond(PlayerSave::Diamond() + diamondRewardAmount);
}
