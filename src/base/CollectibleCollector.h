#pragma once
// Picks up the landed currency pieces: every frame each resting piece within collectRange of
// the player starts flying to the player; 2.5 real seconds after a wave is cleared (even while
// paused) every piece still lying anywhere flies in at the faster end-of-level speed. Counts
// what was banked from pieces since the level started (class-wide, read by the skin's gold
// bonus, the doubled-gold offer and analytics).
// Bus: hears StartGameLevel (resets) and EndGameLevel (schedules the sweep).
// Clock: real time (the sweep's delay); the flights are the pieces' own, on game time.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "foundation/Singleton.h"

namespace engine {
class Transform;
}  // namespace engine
class CollectibleMagnet;

class CollectibleCollector : public Singleton<CollectibleCollector> {
public:
    static constexpr float SWEEP_DELAY = 2.5f;  // real seconds after the wave is cleared

    std::vector<engine::Ref<CollectibleMagnet>> collectibleList;  // landed, not yet flying
    static inline int32_t CollectedGoldThisLevel = 0;
    static inline int32_t CollectedDiamondThisLevel = 0;
    float collectRange = 1.25f;
    float collectibleMoveSpeed = 3.5f;
    float collectibleEndLevelMS = 5.0f;
    bool collectAll = false;

    void Start() override;
    void Update() override;

    void OnStartGameLevel();
    void OnEndGameLevel();
    void CollectAll();
    // The player's position plus `offset` within `range` of `target` (squared distances).
    static bool IsInCollectRange(const engine::Transform& target, const glm::vec3& offset, float range);

    // A landed piece joins the list (the drop's hop ended); a flying one leaves it.
    void Enlist(CollectibleMagnet& piece);
    void Delist(CollectibleMagnet& piece);
    void PlayCollectSound();
    // For a delegate: the gold banked from pieces in this level.
    static int32_t GoldThisLevel() { return CollectedGoldThisLevel; }
};
