#pragma once
// The chest that holds the combat drone: opening it stores the drone as unlocked, claiming it
// asks the gameplay to bring the drone into play.
// Bus: none. Clock: none.
#include "base/IChest.h"
#include "engine/core/Component.h"

class DroneChest : public engine::Component, public IChest {
public:
    ChestType chestType = ChestType::DroneChest;

    ChestType GetChestType() const override { return chestType; }
    void SetChestType(ChestType type) override { chestType = type; }
    void Init() override { SetChestType(ChestType::DroneChest); }
    void Open() override;
    void Claim() override;
};
