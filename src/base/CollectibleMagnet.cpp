/*
 * Flies one currency piece to the player and banks it. Update does nothing until isMoving is set
 * from outside; then each frame moves the piece, delists it, tests for arrival and, once there,
 * deactivates it and adds its unit.
 */
#include "base/CollectibleMagnet.h"

#include "base/CollectibleCollector.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "data/PlayerSave.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace {

const glm::vec3 TARGET_OFFSET{0.0f, CollectibleMagnet::TARGET_HEIGHT, 0.0f};

}  // namespace

bool CollectibleMagnet::IsInCollectRange(const engine::Transform& target, const glm::vec3& offset, float range) {
    const Health* player = PlayerTarget::GetHealth();
    if (!player) return false;
    const glm::vec3 d = player->GetTransform().Position() + offset - target.Position();
    return glm::dot(d, d) <= range * range;
}

void CollectibleMagnet::Update() {
    if (!isMoving) return;
    Collect(moveSpeed);
    CollectibleCollector* c = collector.Get();
    if (c) c->Delist(*this);
    // Without a player this test fails and Collect does not move, so the piece waits in place,
    // still flagged as moving.
    if (!IsInCollectRange(GetTransform(), TARGET_OFFSET, ARRIVAL_RANGE)) return;
    if (c) c->PlayCollectSound();
    GetGameObject().SetActive(false);
    AddCurrency();
}

// Pooled pieces are reused, so the flag must be cleared or the next drop would fly off at once.
void CollectibleMagnet::OnDisable() { isMoving = false; }

void CollectibleMagnet::Collect(float speed) {
    const Health* player = PlayerTarget::GetHealth();
    if (!player) return;
    engine::Transform& t = GetTransform();
    const glm::vec3 from = t.Position();
    const glm::vec3 to = player->GetTransform().Position() + TARGET_OFFSET;
    const glm::vec3 gap = to - from;
    const float length = glm::length(gap);
    const float step = engine::Time::DeltaTime() * speed;
    // With speed 3.5 and a 0.02 s frame the step is 0.07, so a gap of 0.7 shrinks by a tenth.
    // Within one step the piece lands exactly on the target, which also avoids dividing by a zero
    // length.
    t.SetPosition(length <= step || length <= 0.0f ? to : from + gap * (step / length));
}

void CollectibleMagnet::AddCurrency() {
    switch (currencyType) {
        case CurrencyType::Diamond:
            PlayerSave::SetDiamond(PlayerSave::Diamond() + 1);
            ++CollectibleCollector::CollectedDiamondThisLevel;
            break;
        case CurrencyType::Gold:
            PlayerSave::SetGold(PlayerSave::Gold() + 1);
            ++CollectibleCollector::CollectedGoldThisLevel;
            break;
    }
}
