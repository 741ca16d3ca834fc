/*
 * Assembles a trap on an empty place: the gameplay components go on the place itself, while the
 * model, dial, floor markers and stand become its children. Attach fills in the Trap's references
 * as each part is made. It does not need to know whether the trap is bought, since Trap::Init
 * later sets the markers, model and trigger from isUnlocked. Stand finds its child by name, so the
 * object must keep the name Attach gave it.
 */
#include "base/TrapPrefab.h"

#include <string>

#include "base/Trap.h"
#include "base/TrapUI.h"
#include "base/TrapUnlockedUI.h"
#include "base/UnlockTrap.h"
#include "combat/Billboard.h"
#include "combat/DealAreaDamage.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

void Slab(const std::string& name, Transform& parent, float y, const glm::vec3& size, const Color& color,
          engine::BuiltinMesh mesh = engine::BuiltinMesh::Box) {
    ModelKit::Part p;
    p.mesh = mesh;
    // The height is that of the slab's centre, so a slab resting on the floor needs half its
    // thickness here.
    p.position = {0.0f, y, 0.0f};
    p.scale = size;
    p.color = color;
    ModelKit::AddPart(name, parent, p);
}

GameObject* AddModel(GameObject& place, Trap& trap) {
    GameObject* model = GameObject::Create(TrapPrefab::MODEL, &place.GetTransform());
    Transform& m = model->GetTransform();
    const float s = TrapPrefab::SIZE, h = TrapPrefab::PLATE_HEIGHT;
    // Both slabs rest on the floor, the rim reaching 0.064 and the top 0.08. The top is 1.376 wide
    // against 1.6, which leaves 0.112 of rim showing on each side.
    Slab("Rim", m, h * 0.4f, {s, h * 0.8f, s}, TrapPrefab::RIM);
    Slab("Top", m, h * 0.5f, {s * 0.86f, h, s * 0.86f}, TrapPrefab::PLATE);
    GameObject* spikes = GameObject::Create(TrapPrefab::SPIKES, &m);
    // The height a strike's last move returns to, so the first strike starts from the same place
    // as later ones. With spikes 0.3 tall, their tips are at 0.11 lowered and 0.25 raised.
    spikes->GetTransform().SetLocalPosition({0.0f, Trap::SPIKE_DOWN_HEIGHT, 0.0f});
    const int rows = TrapPrefab::SPIKE_ROWS;
    // 1.6 * 0.7 / 3 is about 0.373. Subtracting (rows - 1) / 2 from the index centres the grid, so
    // three rows stand at -0.373, 0 and 0.373.
    const float step = s * 0.7f / static_cast<float>(rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < rows; ++j) {
            ModelKit::Part p;
            p.mesh = engine::BuiltinMesh::Box;
            p.position = {(static_cast<float>(i) - (rows - 1) * 0.5f) * step, 0.0f,
                          (static_cast<float>(j) - (rows - 1) * 0.5f) * step};
            p.scale = {0.07f, 0.3f, 0.07f};
            p.rotation = {0.0f, 45.0f, 0.0f};
            p.color = TrapPrefab::SPIKE;
            ModelKit::AddPart("Spike" + std::to_string(i * rows + j), spikes->GetTransform(), p);
        }
    trap.spike = &spikes->GetTransform();
    return model;
}

TrapUnlockedUI* AddDial(GameObject& place) {
    engine::Canvas* canvas = InterfaceKit::MakeWorldCanvas("Dial", place.GetTransform(),
                                                           {0.0f, TrapPrefab::DIAL_HEIGHT, 0.0f}, {0.6f, 0.6f});
    canvas->GetGameObject().AddComponent<Billboard>();
    auto* dial = canvas->GetGameObject().AddComponent<TrapUnlockedUI>();
    Transform& area = canvas->GetTransform();
    engine::Image* back = InterfaceKit::MakeImage("CircleBG", area, InterfaceKit::Box::Fill(),
                                                  InterfaceKit::SPRITE_CIRCLE, Color(0.08f, 0.08f, 0.08f, 0.75f));
    // The fill is a child of the background, so TrapUnlockedUI hides both by switching off the
    // background alone.
    engine::Image* fill = InterfaceKit::MakeImage("CircleFill", back->GetTransform(), InterfaceKit::Box::Fill(6.0f),
                                                  InterfaceKit::SPRITE_CIRCLE, TrapPrefab::DIAL);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->SetFillAmount(0.0f);
    dial->circleBG = back;
    dial->circleFill = fill;
    return dial;
}

GameObject* Marker(const std::string& name, Transform& parent, const Color& color) {
    GameObject* o = GameObject::Create(name, &parent);
    // 1.84 across against the plate's 1.6, so 0.12 of the marker shows on each side once the plate
    // covers its middle.
    const float s = TrapPrefab::SIZE * 1.15f;
    Slab("Frame", o->GetTransform(), 0.012f, {s, 0.02f, s}, color, engine::BuiltinMesh::RoundedPlate);
    return o;
}

}  // namespace

Trap* TrapPrefab::Attach(GameObject& place) {
    auto* trap = place.AddComponent<Trap>();
    auto* dealer = place.AddComponent<DealAreaDamage>();
    dealer->radius = DAMAGE_RADIUS;
    trap->dealAreaDamage = dealer;
    auto* trigger = place.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({SIZE, 0.5f, SIZE});
    // Half the height, so the trigger reaches from the floor to 0.5.
    trigger->SetCenter({0.0f, 0.25f, 0.0f});
    // Trap::Init switches it on for a trap restored as bought, and Trap::UnlockTrap for one bought
    // during play.
    trigger->SetEnabled(false);
    trap->trapCollider = trigger;
    auto* ui = place.AddComponent<TrapUI>();
    trap->trapUI = ui;
    // Both markers are made here; TrapUI::Init leaves one of them showing.
    ui->notUnlockedUI = Marker("ForSale", place.GetTransform(), FOR_SALE);
    ui->unlockedUI = Marker("Armed", place.GetTransform(), ARMED);
    trap->model = AddModel(place, *trap);
    trap->trapUnlockedUI = AddDial(place);

    GameObject* stand = GameObject::Create(STAND, &place.GetTransform());
    stand->AddComponent<UnlockTrap>()->trap = trap;
    return trap;
}

GameObject* TrapPrefab::Stand(const Trap& trap) {
    Transform* t = trap.GetTransform().Find(STAND);
    return t ? &t->GetGameObject() : nullptr;
}
