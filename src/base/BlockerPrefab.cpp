/*
 * Builds the whole paying zone of one doorway from its layout entry: a navigation obstacle, a
 * trigger, the Blocker with its display, and the visible pad and bar. All of it hangs under one
 * object that is a child of the room, so positions are local to that room. The Blocker's events
 * are wired here to the lit pad, which shows whether the player is paying.
 */
#include "base/BlockerPrefab.h"

#include <string>

#include "base/Blocker.h"
#include "base/BlockerUI.h"
#include "combat/Billboard.h"
#include "data/MapLayoutData.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameLayers.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Fills in the references of the BlockerUI that the Blocker later relies on: the price text, the
// bar, the canvas and the point the coins fly to. Text and bar start as if nothing were paid;
// Blocker::Start then passes the restored amounts to the display.
void BuildDisplay(GameObject& o, BlockerUI& ui, int32_t price) {
    using Box = InterfaceKit::Box;
    const glm::vec3 at{0.0f, BlockerPrefab::PRICE_HEIGHT, 0.0f};
    engine::Canvas* canvas = InterfaceKit::MakeWorldCanvas("Price", o.GetTransform(), at,
                                                           {BlockerPrefab::PRICE_WIDTH, BlockerPrefab::PRICE_DEPTH});
    Transform& area = canvas->GetTransform();
    InterfaceKit::MakeImage("Back", area, Box::Fill(), InterfaceKit::SPRITE_PANEL, engine::Color(0.1f, 0.1f, 0.1f, 0.7f));
    InterfaceKit::MakeImage("Coin", area, Box::At({0.0f, 0.5f}, {42.0f, 9.0f}, {60.0f, 60.0f}), InterfaceKit::ICON_COIN,
                            ModelKit::GOLD);
    InterfaceKit::LabelStyle style;
    style.size = 52;
    ui.goldRequiredText = InterfaceKit::MakeLabel(
        "Text", area, Box::At({0.5f, 0.5f}, {33.0f, 9.0f}, {165.0f, 75.0f}), std::to_string(price), style);
    InterfaceKit::FillBarStyle bar;
    bar.fill = BlockerPrefab::FILL;
    bar.value = 0.0f;
    bar.animated = false;
    bar.inset = 3.0f;
    ui.goldRequiredFill =
        InterfaceKit::MakeFillBar("Paid", area, Box::At({0.5f, 0.0f}, {0.0f, 13.0f}, {210.0f, 15.0f}), bar).fill;
    canvas->GetGameObject().AddComponent<Billboard>();
    ui.canvas = &canvas->GetGameObject();
    // The coins land in the middle of the display.
    GameObject* target = GameObject::Create("CoinTarget", &o.GetTransform());
    // The target hangs on the blocker's object rather than on the canvas, at the same local point,
    // so the canvas's own transform has no effect on it.
    target->GetTransform().SetLocalPosition(at);
    ui.goldFlyDes = &target->GetTransform();
}

}  // namespace

// Returns the Blocker on the new object, which belongs to the room's hierarchy. goldReceived,
// nextRoom and nextRoomBarrier keep their defaults here; a restored goldReceived must be set
// before Start runs, because Start copies it.
Blocker* BlockerPrefab::Build(const LayoutBlocker& b, Transform& room) {
    GameObject* o = GameObject::Create("Blocker" + std::to_string(b.id), &room);
    o->GetTransform().SetLocalPosition({b.position.x, 0.0f, b.position.z});
    // The gate runs across the doorway: along the longer side of the zone.
    const bool acrossX = b.size.x >= b.size.z;
    const float width = acrossX ? b.size.x : b.size.z;
    // A zone of 3 by 1 gives a gate 3 wide along x and GATE_DEPTH deep along z; a zone of 1 by 3
    // swaps the two. A square zone counts as running along x.
    const glm::vec3 gate =
        acrossX ? glm::vec3(width, GATE_HEIGHT, GATE_DEPTH) : glm::vec3(GATE_DEPTH, GATE_HEIGHT, width);
    auto* obstacle = o->AddComponent<engine::NavSource>();
    obstacle->kind = engine::NavSource::Kind::Obstacle;
    obstacle->carving = true;  // comes and goes: a refresh cuts it into its tiles alone
    obstacle->size = gate;
    // Raised by half its height so that the obstacle stands on the floor instead of being sunk
    // halfway into it.
    obstacle->center = {0.0f, gate.y * 0.5f, 0.0f};
    // The pad is the zone: the player pays standing on its side of the doorway.
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({b.size.x, TRIGGER_HEIGHT, b.size.z});
    trigger->SetCenter({0.0f, TRIGGER_HEIGHT * 0.5f, 0.0f});
    o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    auto* blocker = o->AddComponent<Blocker>();
    blocker->ID = b.id;
    blocker->nextRoomID = b.nextRoomID;
    blocker->goldRequired = b.goldRequired;
    auto* ui = o->AddComponent<BlockerUI>();
    ui->boxCollider = trigger;
    blocker->blockerUI = ui;

    Transform& t = o->GetTransform();
    ModelKit::AddShape("Pad", t, {0.0f, 0.02f, 0.0f}, {b.size.x, 0.04f, b.size.z}, PAD, engine::BuiltinMesh::RoundedPlate);
    GameObject* lit = GameObject::Create("PadLit", &t);
    // Lies 0.01 above the plain pad, so that it covers the pad when switched on and the two
    // surfaces do not coincide.
    ModelKit::AddShape("Model", lit->GetTransform(), {0.0f, 0.03f, 0.0f}, {b.size.x, 0.04f, b.size.z}, PAD_LIT,
         engine::BuiltinMesh::RoundedPlate);
    lit->SetActive(false);
    const glm::vec3 bar = acrossX ? glm::vec3(width, 0.12f, 0.12f) : glm::vec3(0.12f, 0.12f, width);
    ModelKit::AddShape("Gate", t, {0.0f, 0.9f, 0.0f}, bar, GATE);
    BuildDisplay(*o, *ui, b.goldRequired);

    // The pad lights while the player pays, and goes out once the player is really off it.
    const engine::Ref<GameObject> padLit(lit);
    const engine::Ref<Blocker> self(blocker);
    // The event comes only when the player has gold, so stepping on with none leaves the pad dark.
    // The listeners hold Refs because they may outlive the objects they touch.
    blocker->inTriggerZone.AddPersistentListener([padLit] {
        if (GameObject* p = padLit.Get()) p->SetActive(true);
    });
    blocker->outTriggerZone.AddPersistentListener([padLit, self] {
        const Blocker* owned = self.Get();
        // A player who steps off and is back after 0.3 seconds is on the zone again when the event
        // comes at 0.5, so the pad stays lit.
        if (GameObject* p = padLit.Get(); p && owned && !owned->isPlayerEntered) p->SetActive(false);
    });
    return blocker;
}
