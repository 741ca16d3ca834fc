/*
 * Builds a pad from primitive parts and wires them into a Teleport added last, when the parts it
 * refers to exist. The gate is placed at its raised height and isGateUp is set to match, as
 * nothing else would tell Teleport where it starts. Attach leaves otherTeleport and the id unset,
 * so the caller must link the pair before either pad can open.
 */
#include "base/TeleportPrefab.h"

#include "base/Teleport.h"
#include "base/UITeleport.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::GameObject;
using engine::Transform;

Teleport* TeleportPrefab::Attach(GameObject& pad, UITeleport& screen) {
    Transform& t = pad.GetTransform();
    auto* trigger = pad.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({PAD_SIZE, TRIGGER_HEIGHT, PAD_SIZE});
    // Half the height as centre puts the trigger's underside on the floor: it spans 0 to 1.0.
    trigger->SetCenter({0.0f, TRIGGER_HEIGHT * 0.5f, 0.0f});
    pad.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    ModelKit::AddShape("Rim", t, {0.0f, 0.02f, 0.0f}, {PAD_SIZE, 0.04f, PAD_SIZE}, RIM, engine::BuiltinMesh::Cylinder);
    ModelKit::AddShape("Disc", t, {0.0f, 0.05f, 0.0f}, {PAD_SIZE * 0.8f, 0.04f, PAD_SIZE * 0.8f}, DISC,
                       engine::BuiltinMesh::Cylinder);

    GameObject* gate = GameObject::Create("Gate", &t);
    gate->GetTransform().SetLocalPosition({0.0f, Teleport::GATE_UP_HEIGHT, 0.0f});
    Transform& g = gate->GetTransform();
    // Relative to the gate this is 0.25 - 0.3 = -0.05. Raised to 0.3, the fence spans 0 to 0.5;
    // lowered to -0.25, it spans -0.55 to -0.05, just under the floor.
    const float fenceY = GATE_HEIGHT * 0.5f - Teleport::GATE_UP_HEIGHT;
    const float edge = GATE_SIZE * 0.5f;
    ModelKit::AddShape("North", g, {0.0f, fenceY, edge}, {GATE_SIZE, GATE_HEIGHT, GATE_BAR}, FENCE);
    ModelKit::AddShape("South", g, {0.0f, fenceY, -edge}, {GATE_SIZE, GATE_HEIGHT, GATE_BAR}, FENCE);
    ModelKit::AddShape("East", g, {edge, fenceY, 0.0f}, {GATE_BAR, GATE_HEIGHT, GATE_SIZE}, FENCE);
    ModelKit::AddShape("West", g, {-edge, fenceY, 0.0f}, {GATE_BAR, GATE_HEIGHT, GATE_SIZE}, FENCE);
    // Its top at the gate's height: up, it covers the floor under the pad; down, it lies wholly under it.
    auto* obstacle = gate->AddComponent<engine::NavSource>();
    obstacle->kind = engine::NavSource::Kind::Obstacle;
    obstacle->carving = true;  // comes and goes: a refresh cuts it into its tiles alone
    obstacle->size = {GATE_SIZE, OBSTACLE_HEIGHT, GATE_SIZE};
    // The centre is 0.2 below the gate's origin, so the box spans -0.1 to 0.3 when raised and
    // -0.65 to -0.25 when lowered.
    obstacle->center = {0.0f, -OBSTACLE_HEIGHT * 0.5f, 0.0f};

    GameObject* out = GameObject::Create("MovePos", &t);
    // The spot lies 1.0 beyond the fence line, which is 0.9 from the centre.
    out->GetTransform().SetLocalPosition({0.0f, 0.0f, -MOVE_OUT});

    auto* teleport = pad.AddComponent<Teleport>();
    teleport->boxCollider = trigger;
    teleport->gate = &g;
    teleport->movePos = &out->GetTransform();
    teleport->uiTeleport = &screen;
    teleport->isGateUp = true;
    return teleport;
}

UITeleport* TeleportPrefab::Screen(Transform& parent) {
    engine::Canvas* canvas = InterfaceKit::MakeScreenCanvas("TeleportScreen", SCREEN_SORTING, &parent);
    // Square corners (no panel sprite); it takes every touch while it shows.
    engine::Image* black = InterfaceKit::MakeImage("BlackPanel", canvas->GetTransform(), InterfaceKit::Box::Fill(), "",
                                                   engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    black->raycastTarget = true;
    auto* ui = black->GetGameObject().AddComponent<UITeleport>();
    ui->blackPanel = black;
    // Inactive until EnterTeleport switches it on through blackPanel; the same object carries the
    // UITeleport.
    black->GetGameObject().SetActive(false);
    return ui;
}
