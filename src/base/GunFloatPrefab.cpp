/*
 * Builds a weapon pedestal: the trigger volume, the column, the turning gun and the offer popup
 * with its labels and two buttons. Attach creates the GunFloat partway through and fills its
 * references as the widgets are made; the texts given here are placeholders that GunFloat::Init
 * overwrites from the design data. Both buttons occupy the same spot, which works because GunFloat
 * shows one at a time.
 */
#include "base/GunFloatPrefab.h"

#include "base/GunFloat.h"
#include "combat/AutoRotateDeltaTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/InterfaceKit.h"
#include "combat/PlayerPrefab.h"
#include "kit/ModelKit.h"
#include "kit/PopScale.h"

using engine::GameObject;
using engine::Transform;
using Box = InterfaceKit::Box;

namespace {

// The offered gun as the player would hold it, enlarged to read at a glance, turning.
GameObject* MakeGun(Transform& parent, WeaponID weapon) {
    GameObject* gun = GameObject::Create("Gun", &parent);
    gun->GetTransform().SetLocalPosition({0.0f, GunFloatPrefab::GUN_HEIGHT, 0.0f});
    // The scale sits on the parent object, so the body added next is enlarged as a whole and keeps
    // its proportions.
    gun->GetTransform().SetLocalScale(glm::vec3(GunFloatPrefab::GUN_SCALE));
    PlayerPrefab::AddGunBody(gun->GetTransform(), weapon);
    gun->AddComponent<AutoRotateDeltaTime>()->rotationSpeed = GunFloatPrefab::SPIN_DEGREES;
    return gun;
}

}  // namespace

GunFloat* GunFloatPrefab::Attach(GameObject& pedestal, WeaponID weapon) {
    Transform& t = pedestal.GetTransform();
    auto* trigger = pedestal.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({TRIGGER_SIZE, TRIGGER_HEIGHT, TRIGGER_SIZE});
    // Raised by half its height, so the box stands on the pedestal's origin instead of sinking
    // halfway below it.
    trigger->SetCenter({0.0f, TRIGGER_HEIGHT * 0.5f, 0.0f});
    // Kinematic, so gravity and collisions do not move the pedestal.
    pedestal.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    ModelKit::AddShape("Column", t, {0.0f, COLUMN_HEIGHT * 0.5f, 0.0f}, {COLUMN_SIZE, COLUMN_HEIGHT, COLUMN_SIZE}, COLUMN,
                       engine::BuiltinMesh::Cylinder);
    // The lid is 0.06 thick and its centre is 0.03 above the column, so it rests on top without
    // overlapping.
    ModelKit::AddShape("Top", t, {0.0f, COLUMN_HEIGHT + 0.03f, 0.0f}, {COLUMN_SIZE * 1.1f, 0.06f, COLUMN_SIZE * 1.1f},
                       COLUMN_TOP, engine::BuiltinMesh::Cylinder);
    GameObject* gun = MakeGun(t, weapon);
    // No separate go is set on this PopScale, so GunFloat shows the model by activating the gun
    // object itself.
    auto* model = gun->AddComponent<PopScale>();

    // The offer on a screen canvas over the HUD: in the world its buttons would lie under the
    // stick area, which takes every touch there.
    engine::Canvas* popup = InterfaceKit::MakeScreenCanvas("PopUp", POPUP_SORTING, &t);
    // The 55 matches the buttons' offset from the panel's bottom edge. The panel's bottom lies at
    // POPUP_BOTTOM - 55, which puts the button centres at POPUP_BOTTOM whatever the panel's
    // height.
    engine::Image* panel = InterfaceKit::MakePanel(
        "Panel", popup->GetTransform(),
        Box::At({0.5f, 0.0f}, {0.0f, POPUP_BOTTOM + POPUP_HEIGHT * 0.5f - 55.0f}, {POPUP_WIDTH, POPUP_HEIGHT}), PANEL);
    auto* pop = panel->GetGameObject().AddComponent<PopScale>();
    pop->go = &popup->GetGameObject();  // enabled anew on every show: over the HUD
    Transform& p = panel->GetTransform();
    InterfaceKit::LabelStyle title;
    title.size = 36;
    InterfaceKit::LabelStyle stat;
    stat.size = 26;
    auto* gunFloat = pedestal.AddComponent<GunFloat>();
    // Set before the pedestal starts, since Init looks up the design record by this id and the
    // default is the rifle.
    gunFloat->weaponID = weapon;
    gunFloat->weaponName = InterfaceKit::MakeLabel("Name", p, Box::At({0.5f, 1.0f}, {0.0f, -32.0f}, {320.0f, 44.0f}), "", title);
    InterfaceKit::MakeLabel("DamageLabel", p, Box::At({0.5f, 1.0f}, {-80.0f, -80.0f}, {150.0f, 34.0f}), "Damage", stat);
    InterfaceKit::MakeLabel("FireRateLabel", p, Box::At({0.5f, 1.0f}, {80.0f, -80.0f}, {150.0f, 34.0f}), "Fire rate", stat);
    gunFloat->damageStat =
        InterfaceKit::MakeLabel("Damage", p, Box::At({0.5f, 1.0f}, {-80.0f, -112.0f}, {150.0f, 34.0f}), "0", title);
    gunFloat->fireRateStat =
        InterfaceKit::MakeLabel("FireRate", p, Box::At({0.5f, 1.0f}, {80.0f, -112.0f}, {150.0f, 34.0f}), "0", title);

    InterfaceKit::ButtonStyle unlock;
    unlock.color = UNLOCK_COLOR;
    unlock.icon = InterfaceKit::ICON_DIAMOND;
    unlock.iconColor = ModelKit::DIAMOND;
    unlock.label.size = 40;
    // Shared by both buttons, so the popup looks the same whether it offers unlocking or
    // equipping.
    const Box buttonBox = Box::At({0.5f, 0.0f}, {0.0f, 55.0f}, {260.0f, 86.0f});
    InterfaceKit::ButtonParts unlockParts = InterfaceKit::MakeButton(UNLOCK_BUTTON, p, buttonBox, "0", unlock);
    gunFloat->unlockBtn = unlockParts.button;
    // The same button's transform is kept as well, because UnlockBtnOnClick passes it to the
    // diamond check and gives up without it.
    gunFloat->unlockBtnTransform = &engine::RequireRectTransform(unlockParts.button->GetGameObject());
    gunFloat->unlockCostText = unlockParts.label;
    InterfaceKit::ButtonStyle equip;
    equip.color = EQUIP_COLOR;
    equip.label.size = 40;
    gunFloat->equipBtn = InterfaceKit::MakeButton(EQUIP_BUTTON, p, buttonBox, "Equip", equip).button;
    // These two references let GunFloat open and close the offer and the model; its helpers skip
    // an unset one silently.
    gunFloat->canvasPopUp = pop;
    gunFloat->weaponModel = model;
    return gunFloat;
}
