/*
 * Assembles a doorway's barrier as an object tree and wires its components to each other. Make
 * wraps the shape in a prefab whose callback runs Build on the root. Build puts the Barrier object
 * at the strike point, hangs the planks on the root itself, then adds the marker, spawn box,
 * health bar and hit flash. Order matters: BuildPlanks sets barrier.model, which the flash reads
 * afterwards, and within it the skins must exist before the wear lists are filled.
 */
#include "combat/BarrierPrefab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/Barrier.h"
#include "combat/BarrierSkin.h"
#include "combat/BarrierWear.h"
#include "combat/Billboard.h"
#include "combat/Health.h"
#include "combat/HealthBarPrefab.h"
#include "combat/HitEffect.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "gameplay/GameLayers.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr const char* REPAIR_ICON = "icon_gear";

// Level 0 is rough wood; each level adds weight and darkens towards iron.
void BuildSkins(GameObject& planks, BarrierSkin& skin, float width) {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const size_t levels = std::max<size_t>(1, db ? db->barrierData.healthUpgradeStat.size() : 1);
    for (size_t level = 0; level < levels; ++level) {
        // Runs from 0 at the first level to 1 at the last: with 5 levels, level 2 gives 0.5. A
        // single level would divide by zero, so it stays at 0.
        const float t = levels > 1 ? static_cast<float>(level) / static_cast<float>(levels - 1) : 0.0f;
        const Color color = Color::Lerp(ModelKit::WOOD, Color::Hex(0x4A4F57), t);
        // Integer division adds a plank every three levels: levels 0 to 2 ask for 3, levels 3 to 5
        // for 4.
        const int count = 3 + static_cast<int>(level) / 3;
        GameObject* look =
            ModelKit::MakePlankBarrier("Skin" + std::to_string(level), &planks.GetTransform(), width, count, color);
        skin.modelSkin.emplace_back(look);
    }
}

void BuildPlanks(GameObject& root, const BarrierPrefab::Shape& shape, Barrier& barrier, Health& health) {
    GameObject* planks = GameObject::Create("Planks", &root.GetTransform());
    planks->SetLayer(GameLayers::OBSTACLES);
    auto* obstacle = planks->AddComponent<engine::NavSource>();
    obstacle->kind = engine::NavSource::Kind::Obstacle;
    obstacle->carving = true;  // comes and goes: a refresh cuts it into its tiles alone
    obstacle->size = {shape.doorWidth, BarrierPrefab::PLANK_HEIGHT, BarrierPrefab::PLANK_DEPTH};
    obstacle->center = {0.0f, BarrierPrefab::PLANK_HEIGHT * 0.5f, 0.0f};
    auto* sight = planks->AddComponent<engine::BoxCollider>();
    sight->SetSize({shape.doorWidth, BarrierPrefab::PLANK_HEIGHT, BarrierPrefab::PLANK_DEPTH});
    sight->SetCenter({0.0f, BarrierPrefab::PLANK_HEIGHT * 0.5f, 0.0f});
    auto* skin = planks->AddComponent<BarrierSkin>();
    BuildSkins(*planks, *skin, shape.doorWidth);
    auto* wear = planks->AddComponent<BarrierWear>();
    wear->health = &health;
    for (const auto& look : skin->modelSkin) {
        // One list per look, added even if the look is gone, so the wear lists keep the indices of
        // modelSkin. The children must come from the bottom plank up, because BarrierWear takes
        // planks away from the end of the list.
        auto& pieces = wear->planks.emplace_back();
        if (const GameObject* l = look.Get())
            for (Transform* plank : l->GetTransform().Children()) pieces.emplace_back(&plank->GetGameObject());
    }
    // Barrier measures the player's side against this object, and Health hides the same one on
    // death, which takes the obstacle and the collider with it.
    barrier.model = planks;
    health.model = planks;
}

void BuildMarker(GameObject& self, const BarrierPrefab::Shape& shape, Barrier& barrier) {
    engine::Canvas* canvas = InterfaceKit::MakeWorldCanvas(
        "CanvasFix", self.GetTransform(), {0.0f, BarrierPrefab::MARKER_HEIGHT, -shape.strikeDistance}, {0.7f, 0.7f});
    Transform& area = canvas->GetTransform();
    InterfaceKit::MakeImage("Back", area, InterfaceKit::Box::Fill(), InterfaceKit::SPRITE_CIRCLE, Color::Hex(0x2ECC71));
    InterfaceKit::MakeImage("Icon", area, InterfaceKit::Box::Fill(12.0f), REPAIR_ICON, Color::White());
    canvas->GetGameObject().AddComponent<Billboard>();
    canvas->GetGameObject().SetActive(false);
    barrier.canvasFix = &canvas->GetGameObject();
}

void Build(GameObject& root, const BarrierPrefab::Shape& shape) {
    GameObject* self = GameObject::Create("Barrier", &root.GetTransform());
    self->GetTransform().SetLocalPosition({0.0f, 0.0f, shape.strikeDistance});
    auto* barrier = self->AddComponent<Barrier>();
    auto* health = self->AddComponent<Health>();
    health->disableModelOnDeath = true;
    if (const GameDatabase* db = Tamsk::Utilities::GameDB(); db && !db->barrierData.healthUpgradeStat.empty())
        health->maximumHealth = db->barrierData.healthUpgradeStat.front();
    barrier->health = health;
    barrier->halfSize = shape.halfSize;

    // The player walks into it from inside the base, across the planks.
    auto* trigger = self->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // With the default shape the depth is 0.7 + 1.5 = 2.2, centred at -1.1. The box thus runs from
    // the strike point, 0.7 outside the planks, to 1.5 inside them.
    const float depth = shape.strikeDistance + BarrierPrefab::REPAIR_REACH;
    trigger->SetSize({shape.doorWidth, BarrierPrefab::PLANK_HEIGHT, depth});
    trigger->SetCenter({0.0f, BarrierPrefab::PLANK_HEIGHT * 0.5f, -depth * 0.5f});
    self->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    BuildPlanks(root, shape, *barrier, *health);
    BuildMarker(*self, shape, *barrier);
    GameObject* box = GameObject::Create("SpawnBox", &self->GetTransform());
    // The box is a child of the Barrier, so the strike distance is taken off: 4.0 - 0.7 = 3.3 from
    // the Barrier is 4.0 from the planks.
    box->GetTransform().SetLocalPosition({0.0f, 0.0f, shape.spawnDistance - shape.strikeDistance});
    barrier->spawnBox = &box->GetTransform();
    // The negative offset cancels the Barrier's own shift, putting the bar over the planks.
    HealthBarPrefab::Attach(self->GetTransform(), {0.0f, BarrierPrefab::BAR_HEIGHT, -shape.strikeDistance},
                            {shape.doorWidth * 0.6f, 0.12f}, BarrierPrefab::BAR_COLOR);
    auto* flash = self->AddComponent<HitEffect>();
    std::vector<engine::MeshRenderer*> planks;
    // Gathers the renderers of every level's look, because the list is filled once here while the
    // visible look changes with upgrades.
    barrier->model->GetComponentsInChildren(planks, true);
    for (engine::MeshRenderer* r : planks) flash->preRends.emplace_back(r);
    flash->sufferDamageGO = self;
    flash->duration = BarrierPrefab::FLASH_SECONDS;
    flash->intensity = BarrierPrefab::FLASH_INTENSITY;
}

}  // namespace

// The shape is captured by value, so the prefab does not depend on the caller's argument living
// on.
engine::Prefab BarrierPrefab::Make(const Shape& shape) {
    return engine::Prefab{"Barrier", [shape](GameObject& root) { Build(root, shape); }};
}

Barrier* BarrierPrefab::Find(const engine::GameObject& root) { return root.GetComponentInChildren<Barrier>(true); }
