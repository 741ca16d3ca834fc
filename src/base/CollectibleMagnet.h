#pragma once
// A pooled gold or diamond piece. It lies still until the collector (or the end-of-level
// sweep) sets it moving; then it flies straight to a point just above the player, leaves the
// collector's list on its first flying frame, and on arrival returns to its pool and banks
// exactly one unit of its currency.
// Bus: raises GoldChange or DiamondChange through PlayerSave, once per banked piece.
// Clock: game time (the flight).
#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CollectibleCollector;

class CollectibleMagnet : public engine::Component {
public:
    static constexpr float TARGET_HEIGHT = 0.3f;  // over the player's position
    static constexpr float ARRIVAL_RANGE = 0.1f;

    CurrencyType currencyType = CurrencyType::Gold;
    bool isMoving = false;
    float moveSpeed = 0.0f;                       // units per second
    engine::Ref<CollectibleCollector> collector;  // the one that listed it

    void Update() override;
    void OnDisable() override;

    // Towards the point over the player by at most frame time x speed, without overshooting.
    void Collect(float speed);
    void AddCurrency();
    // The player's position plus `offset` within `range` of `target` (squared distances).
    static bool IsInCollectRange(const engine::Transform& target, const glm::vec3& offset, float range);
};
