#pragma once
// A chest of gold and diamonds (opened after a rewarded video): both amounts are added to the
// player's totals when it opens, one write each.
// Bus: raises GoldChange and DiamondChange through PlayerSave. Clock: none.
#include <cstdint>

#include "base/IChest.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class CurrencyChest : public engine::Component, public IChest {
public:
    int32_t goldRewardAmount = 0;
    int32_t diamondRewardAmount = 0;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> diamondText;
    ChestType chestType = ChestType::CurrencyChest;

    ChestType GetChestType() const override { return chestType; }
    void SetChestType(ChestType type) override { chestType = type; }
    void Init() override;
    void Open() override;
    void Claim() override {}
};
