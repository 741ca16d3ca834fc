/*
 * Builds an unlock stand on an existing object: trigger and body, the UnlockObject itself, the pad
 * with its floor price, and the popup with its button. The references that UnlockObject reads in
 * Start are filled in here, so Attach has to finish before the stand starts. The unlockable is not
 * added here and must be on the same object by then too.
 */
#include "base/UnlockObjectPrefab.h"

#include "base/UnlockObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"
#include "kit/PopScale.h"

using engine::GameObject;
using engine::Transform;
using Box = InterfaceKit::Box;

UnlockObject* UnlockObjectPrefab::Attach(GameObject& stand, glm::vec2 size) {
    Transform& t = stand.GetTransform();
    auto* trigger = stand.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({size.x, TRIGGER_HEIGHT, size.y});
    // Raised by half its height, so the box spans y from 0 to 1 above the stand's origin instead
    // of reaching half below it.
    trigger->SetCenter({0.0f, TRIGGER_HEIGHT * 0.5f, 0.0f});
    // Kinematic, so that forces and gravity do not move the stand.
    stand.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* unlock = stand.AddComponent<UnlockObject>();

    ModelKit::Part pad;
    pad.mesh = engine::BuiltinMesh::RoundedPlate;
    pad.position = {0.0f, 0.02f, 0.0f};
    // size.y is the extent along z, so it goes into the third component, as it does for the
    // trigger.
    pad.scale = {size.x, 0.04f, size.y};
    pad.color = PAD;
    ModelKit::AddPart("Pad", t, pad);

    // The price lies on the pad, readable from the camera's side.
    engine::Canvas* ground =
        InterfaceKit::MakeWorldCanvas("GroundPrice", t, {0.0f, 0.05f, 0.0f}, {size.x, size.y * 0.5f});
    // Turned a quarter about x to lie flat; its height of 0.05 keeps it above the pad, which is
    // centred at 0.02.
    ground->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    InterfaceKit::MakeImage("Coin", ground->GetTransform(), Box::At({0.5f, 0.5f}, {-45.0f, 0.0f}, {44.0f, 44.0f}),
                            InterfaceKit::ICON_COIN, ModelKit::GOLD);
    InterfaceKit::LabelStyle groundStyle;
    groundStyle.size = 40;
    // The "0" stands only until UnlockObject::Init writes the real price.
    unlock->unlockCostGroundText = InterfaceKit::MakeLabel(
        "Text", ground->GetTransform(), Box::At({0.5f, 0.5f}, {25.0f, 0.0f}, {100.0f, 50.0f}), "0", groundStyle);

    // The popup: a price button on a screen canvas over the HUD. In the world the button would
    // lie under the stick area, which takes every touch there.
    engine::Canvas* popup = InterfaceKit::MakeScreenCanvas("PopUp", POPUP_SORTING, &t);
    GameObject* group = InterfaceKit::MakeElement("Group", popup->GetTransform(), Box::Fill());
    auto* pop = group->AddComponent<PopScale>();
    // PopScale sits on the inner group, but go names the whole canvas, so UnlockObject switches
    // the canvas on and off and not just the group.
    pop->go = &popup->GetGameObject();  // enabled anew on every show: over the HUD
    InterfaceKit::ButtonStyle style;
    style.color = BUTTON_COLOR;
    style.icon = InterfaceKit::ICON_COIN;
    style.iconColor = ModelKit::GOLD;
    style.label.size = 44;
    InterfaceKit::ButtonParts button =
        InterfaceKit::MakeButton(BUTTON, group->GetTransform(),
                                 Box::At({0.5f, 0.0f}, {0.0f, POPUP_BOTTOM}, {POPUP_WIDTH, POPUP_HEIGHT}), "0", style);
    unlock->canvasPopUp = pop;
    unlock->unlockBtn = button.button;
    unlock->unlockBtnTransform = &engine::RequireRectTransform(button.button->GetGameObject());
    unlock->unlockCostText = button.label;
    return unlock;
}
