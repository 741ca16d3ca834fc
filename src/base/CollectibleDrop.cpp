/*
 * Throws pooled pieces around a point and passes each on to the collector. The public drops take
 * their amount from the matching field and end in the positional DropCurrency. There a piece is
 * placed, activated and sent hopping, and the hop's completion callback enlists it.
 */
#include "base/CollectibleDrop.h"

#include <string>

#include "base/CollectibleCollector.h"
#include "base/CollectibleMagnet.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPooler.h"
#include "foundation/ubrix/AdvancedMotion.h"

void CollectibleDrop::DropGold() { DropCurrency(GoldsDropAmount, ObjectPoolType::Gold); }
void CollectibleDrop::DropDiamond() { DropCurrency(DiamondsDropAmount, ObjectPoolType::Diamond); }
void CollectibleDrop::DropGold(const glm::vec3& pos) { DropCurrency(pos, GoldsDropAmount, ObjectPoolType::Gold); }
void CollectibleDrop::DropDiamond(const glm::vec3& pos) {
    DropCurrency(pos, DiamondsDropAmount, ObjectPoolType::Diamond);
}

void CollectibleDrop::DropCurrency(int32_t amount, int32_t opType) {
    DropCurrency(GetTransform().Position(), amount, opType);
}

void CollectibleDrop::DropCurrency(const glm::vec3& pos, int32_t amount, int32_t opType) {
    if (amount <= 0) return;
    ObjectPooler* pooler = ObjectPooler::IsExist() ? ObjectPooler::Instance() : nullptr;
    if (!pooler) {
        engine::Log::Error("CollectibleDrop: no ObjectPooler in the scene; \"" + GetGameObject().Name() + "\" drops " +
                           std::to_string(amount) + " pieces of nothing");
        return;
    }
    // Without a collector this stays empty: the pieces still hop and land, but none is enlisted.
    const engine::Ref<CollectibleCollector> collector(CollectibleCollector::IsExist() ? CollectibleCollector::Instance()
                                                                                      : nullptr);
    engine::Random& random = engine::Engine::Current().GetRandom();
    for (int32_t i = 0; i < amount; ++i) {
        engine::GameObject* piece = pooler->GetPooledObject(opType);
        CollectibleMagnet* magnet = piece ? piece->GetComponent<CollectibleMagnet>() : nullptr;
        if (!magnet) {
            engine::Log::Error("CollectibleDrop: pool " + std::to_string(opType) + " hands out no currency piece");
            // Ends the whole drop, so a wrong pool is logged once and not once per piece; pieces
            // thrown earlier carry on.
            return;
        }
        engine::Transform& t = piece->GetTransform();
        // Placed before activation so the piece does not show up where it was last used.
        t.SetPosition(pos + glm::vec3(0.0f, DROP_RAISE, 0.0f));
        piece->SetActive(true);
        const glm::vec3 r = random.InsideUnitSphere();
        // Only x and z of the random point count, so a piece lands at the height it started from:
        // with a spread of 0.3, (0.5, 0.8, -0.2) gives an offset of (0.15, 0, -0.06).
        deltaPos = glm::vec3(r.x * RandomSpreadRange, 0.0f, r.z * RandomSpreadRange);
        const engine::Ref<CollectibleMagnet> landed(magnet);
        Ubrix::AdvancedMotion::DoParabolaMotion(t, t.Position() + deltaPos, HOP_HEIGHT, HOP_SECONDS)
            .OnComplete([landed, collector] {
                CollectibleMagnet* m = landed.Get();
                CollectibleCollector* c = collector.Get();
                // The piece may have been switched off or destroyed during the hop, and must not
                // be listed then.
                if (m && c && m->GetGameObject().ActiveInHierarchy()) c->Enlist(*m);
            });
    }
}
