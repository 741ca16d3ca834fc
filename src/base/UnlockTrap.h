#pragma once
// Sells a trap at its unlock stand (on the stand's object): the price is the trap's own
// (upgradeCost[0] of the trap table); once the stand has taken it the trap is armed and the
// stand shrinks away. A stand whose trap is bought already goes as soon as it starts.
// Bus: none. Clock: game time (the stand's shrink).
#include <cstdint>

#include "base/IUnlockObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class Trap;

class UnlockTrap : public engine::Component, public IUnlockObject {
public:
    static constexpr float SHRINK_SECONDS = 0.25f;

    int32_t UnlockCost = 0;
    engine::Ref<Trap> trap;

    int32_t GetUnlockCost() const override { return UnlockCost; }
    void SetUnlockCost(int32_t cost) override { UnlockCost = cost; }
    void Init() override;
    void UnlockSuccessfully() override;

private:
    engine::Tween shrink;
};
