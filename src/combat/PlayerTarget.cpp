#include "combat/PlayerTarget.h"

#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "data/Utilities.h"
#include "engine/core/Ref.h"

namespace {

engine::Ref<Health>& StandIn() {
    static engine::Ref<Health> player;
    return player;
}

}  // namespace

Health* PlayerTarget::GetHealth() {
    if (const PlayerController* p = Tamsk::Utilities::Player())
        if (Health* h = p->health.Get()) return h;
    return StandIn().Get();
}

void PlayerTarget::Register(Health* health) { StandIn() = health; }
