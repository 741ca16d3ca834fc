#include "combat/PlayerTarget.h"

#include "combat/Health.h"
#include "engine/core/Ref.h"

namespace {

engine::Ref<Health>& Slot() {
    static engine::Ref<Health> player;
    return player;
}

}  // namespace

Health* PlayerTarget::GetHealth() { return Slot().Get(); }

void PlayerTarget::Register(Health* health) { Slot() = health; }
