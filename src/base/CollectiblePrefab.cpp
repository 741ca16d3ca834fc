/*
 * Builds both currency pieces through one shared function: the root carries the magnet, with the
 * model and the shadow as its children. Coin and Diamond only wrap it with a name and a type.
 */
#include "base/CollectiblePrefab.h"

#include "base/CollectibleMagnet.h"
#include "combat/AutoRotateDeltaTime.h"
#include "engine/core/GameObject.h"
#include "kit/ModelKit.h"

namespace {

void Build(engine::GameObject& root, CurrencyType type) {
    root.AddComponent<CollectibleMagnet>()->currencyType = type;
    engine::GameObject* model =
        type == CurrencyType::Gold
            ? ModelKit::MakeCoin("Model", &root.GetTransform(), CollectiblePrefab::COIN_DIAMETER)
            : ModelKit::MakeDiamond("Model", &root.GetTransform(), CollectiblePrefab::DIAMOND_SIZE);
    // The spin goes on the model, not the root, so it leaves the shadow and the flying root
    // unrotated.
    model->AddComponent<AutoRotateDeltaTime>()->rotationSpeed = CollectiblePrefab::SPIN_DEGREES;
    ModelKit::MakeBlobShadow("Shadow", &root.GetTransform(), CollectiblePrefab::COIN_DIAMETER);
}

}  // namespace

engine::Prefab CollectiblePrefab::Coin() {
    return {"Coin", [](engine::GameObject& root) { Build(root, CurrencyType::Gold); }};
}

engine::Prefab CollectiblePrefab::Diamond() {
    return {"Diamond", [](engine::GameObject& root) { Build(root, CurrencyType::Diamond); }};
}
