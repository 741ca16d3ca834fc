/*
 * Decides when landed pieces start to fly and keeps the list they wait in. Drops enlist a piece
 * after its hop, Update or the sweep sets its isMoving and moveSpeed, and the piece then moves,
 * delists and banks itself. The collectAll flag switches the range check off from the sweep until
 * the next StartGameLevel.
 */
#include "base/CollectibleCollector.h"

#include <algorithm>

#include "base/CollectibleMagnet.h"
#include "combat/AudioManager.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerTarget.h"
#include "data/Utilities.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "foundation/GameEvents.h"

void CollectibleCollector::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &CollectibleCollector::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &CollectibleCollector::OnEndGameLevel));
    // The skin's end-of-level gold bonus multiplies what was collected here.
    if (const PlayerController* player = Tamsk::Utilities::Player())
        if (PlayerSkin* skin = player->skinController.Get())
            skin->collectedGoldThisLevel = engine::Delegate<int32_t()>::Bind(&CollectibleCollector::GoldThisLevel);
}

bool CollectibleCollector::IsInCollectRange(const engine::Transform& target, const glm::vec3& offset, float range) {
    const Health* player = PlayerTarget::GetHealth();
    if (!player) return false;
    const glm::vec3 d = player->GetTransform().Position() + offset - target.Position();
    return glm::dot(d, d) <= range * range;
}

void CollectibleCollector::Update() {
    if (collectibleList.empty() || collectAll) return;
    const Health* player = PlayerTarget::GetHealth();
    if (!player) return;
    const glm::vec3 at = player->GetTransform().Position();
    // Squared lengths avoid a root: with a range of 1.25 the limit is 1.5625, so a piece 1 unit
    // away on both x and z (2.0) stays put.
    const float range2 = collectRange * collectRange;
    // Pieces are only marked here; each leaves the list in its own Update, so the vector keeps its
    // shape during the loop.
    for (const engine::Ref<CollectibleMagnet>& ref : collectibleList) {
        CollectibleMagnet* piece = ref.Get();
        if (!piece || piece->isMoving) continue;
        const glm::vec3 d = at - piece->GetTransform().Position();
        if (glm::dot(d, d) > range2) continue;
        piece->isMoving = true;
        piece->moveSpeed = collectibleMoveSpeed;
    }
}

void CollectibleCollector::OnStartGameLevel() {
    collectAll = false;
    CollectedGoldThisLevel = 0;
    CollectedDiamondThisLevel = 0;
}

void CollectibleCollector::OnEndGameLevel() {
    // The delayed call may outlive this collector, so it holds a Ref and looks it up again instead
    // of keeping a raw this.
    const engine::Ref<CollectibleCollector> self(this);
    engine::DelayedCall(
        SWEEP_DELAY,
        [self] {
            if (CollectibleCollector* c = self.Get()) c->CollectAll();
        },
        true);
}

void CollectibleCollector::CollectAll() {
    collectAll = true;
    for (const engine::Ref<CollectibleMagnet>& ref : collectibleList) {
        if (CollectibleMagnet* piece = ref.Get()) {
            piece->isMoving = true;
            piece->moveSpeed = collectibleEndLevelMS;
        }
    }
}

void CollectibleCollector::Enlist(CollectibleMagnet& piece) {
    piece.collector = this;
    collectibleList.emplace_back(&piece);
}

void CollectibleCollector::Delist(CollectibleMagnet& piece) {
    // A flying piece calls this on each frame, so finding nothing is normal and must stay
    // harmless.
    const auto it = std::find(collectibleList.begin(), collectibleList.end(), engine::Ref<CollectibleMagnet>(&piece));
    if (it != collectibleList.end()) collectibleList.erase(it);
}

void CollectibleCollector::PlayCollectSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::CollectSingleCoin);
}
