#pragma once
// Sells the guard of a post at the post's unlock stand (on the stand's object): the price is
// the guard table's upgradeCost[0]; once the stand has taken it, the guard is hired (level
// 1, figure shown, the map writes the record) and the stand shrinks away. A stand whose
// guard is already hired goes as soon as it starts.
// Bus: none. Clock: game time (the stand's shrink).
#include <cstdint>

#include "base/IUnlockObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class GuardController;

class UnlockGuard : public engine::Component, public IUnlockObject {
public:
    static constexpr float SHRINK_SECONDS = 0.25f;

    int32_t UnlockCost = 0;
    engine::Ref<GuardController> guard;

    int32_t GetUnlockCost() const override { return UnlockCost; }
    void SetUnlockCost(int32_t cost) override { UnlockCost = cost; }
    void Init() override;
    void UnlockSuccessfully() override;
    void Unlock();

private:
    engine::Tween shrink;
};
