#pragma once
// What a chest holds: the content component on the chest's object. Init sets the kind (and
// shows the amounts), Open grants the reward the moment the chest opens, Claim brings it
// into play when the player takes it.
#include "data/GameEnums.h"

class IChest {
public:
    virtual ChestType GetChestType() const = 0;
    virtual void SetChestType(ChestType type) = 0;
    virtual void Init() = 0;
    virtual void Open() = 0;
    virtual void Claim() = 0;

protected:
    ~IChest() = default;
};
