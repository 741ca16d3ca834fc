/*
 * Builds the drone rig in code: a follow point and a drone side by side under one root, wired
 * together by references. Make only packs the player's reference into a build function; the
 * objects are made when that function runs. AddBody adds what is seen of the craft, AddGun the
 * aim, weapon record, muzzle and sound. The holder is given its Weapon last, once AddGun has made
 * it.
 */
#include "combat/DronePrefab.h"

#include <string>

#include "combat/AutoRotateDeltaTime.h"
#include "combat/DroneController.h"
#include "combat/DroneWeapon.h"
#include "combat/MoveWith.h"
#include "combat/ProjectilePrefab.h"
#include "combat/Weapon.h"
#include "combat/WeaponPrefab.h"
#include "combat/WeaponAutoAim.h"
#include "combat/WeaponPrefab.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "kit/ModelKit.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr Color BODY = Color::Hex(0x607D8B);
constexpr Color ARM = Color::Hex(0x263238);
constexpr Color NOSE = Color::Hex(0xFF9F1C);
constexpr Color BLADE = Color::Hex(0xE3E8EC);
constexpr Color GUN_METAL = Color::Hex(0x1C1E21);
constexpr float ARM_REACH = 0.42f;  // from the centre to a rotor
constexpr float MODEL_SCALE = 1.35f;  // a bird's size would be lost at the game's camera
constexpr float GUN_LENGTH = 0.3f;

void AddRotor(Transform& body, const std::string& name, const glm::vec3& at) {
    ModelKit::AddShape(name + "Hub", body, at + glm::vec3(0.0f, 0.05f, 0.0f), {0.08f, 0.1f, 0.08f}, ARM,
                       engine::BuiltinMesh::Cylinder);
    // The blades hang on an object of their own beside the hub, so the spin turns them and leaves
    // the hub still.
    GameObject* rotor = GameObject::Create(name, &body);
    rotor->GetTransform().SetLocalPosition(at + glm::vec3(0.0f, 0.11f, 0.0f));
    auto* spin = rotor->AddComponent<AutoRotateDeltaTime>();
    spin->rotationSpeed = DronePrefab::ROTOR_SPEED;
    // Two crossed blades: a disc would not show that it turns.
    ModelKit::AddShape("BladeA", rotor->GetTransform(), {0, 0, 0}, {0.46f, 0.02f, 0.06f}, BLADE);
    ModelKit::AddShape("BladeB", rotor->GetTransform(), {0, 0, 0}, {0.06f, 0.02f, 0.46f}, BLADE);
}

void AddBody(GameObject& drone) {
    GameObject* model = GameObject::Create("Model", &drone.GetTransform());
    // The scale sits on this child alone, so the gun and the shadow, children of the drone itself,
    // keep their own measures.
    model->GetTransform().SetLocalScale(glm::vec3(MODEL_SCALE));
    Transform& t = model->GetTransform();
    ModelKit::AddShape("Body", t, {0, 0, 0}, {0.42f, 0.16f, 0.5f}, BODY);
    ModelKit::AddShape("Dome", t, {0, 0.09f, -0.02f}, {0.26f, 0.12f, 0.3f}, BODY, engine::BuiltinMesh::Sphere);
    ModelKit::AddShape("Nose", t, {0, 0.02f, 0.26f}, {0.22f, 0.08f, 0.06f}, NOSE);
    // Two bars crossing under the body reach the four rotors.
    for (const float yaw : {45.0f, -45.0f}) {
        // ARM_REACH counts along x and z alike, so a rotor at (0.42, 0.42) is 0.42 x 1.414 = 0.594
        // from the centre, and a bar of twice that, 1.188, turned by 45 degrees ends under two
        // opposite rotors.
        ModelKit::Part arm = ModelKit::Shape(engine::BuiltinMesh::Box, {0, 0.02f, 0},
                                             {2.0f * ARM_REACH * 1.414f, 0.04f, 0.06f}, ARM);
        arm.rotation = {0.0f, yaw, 0.0f};
        ModelKit::AddPart(yaw > 0.0f ? "ArmA" : "ArmB", t, arm);
    }
    const float d = ARM_REACH;
    const glm::vec3 corners[] = {{d, 0, d}, {-d, 0, d}, {d, 0, -d}, {-d, 0, -d}};
    for (int i = 0; i < 4; ++i) AddRotor(t, "Rotor" + std::to_string(i), corners[i]);
    // Level with the player's feet: the follow point is 2.4 above them, and the shadow hangs 2.4
    // below the drone.
    ModelKit::MakeBlobShadow("Shadow", &drone.GetTransform(), 1.1f)->GetTransform().SetLocalPosition({0, -DronePrefab::FOLLOW_OFFSET.y, 0});
}

void AddGun(GameObject& drone) {
    GameObject* gun = GameObject::Create(DronePrefab::GUN, &drone.GetTransform());
    gun->GetTransform().SetLocalPosition({0.0f, -0.12f, 0.12f});
    auto* aim = gun->AddComponent<WeaponAutoAim>();
    aim->durationBetweenScans = DronePrefab::SCAN_INTERVAL;
    auto* weapon = gun->AddComponent<Weapon>();
    weapon->weaponAutoAim = aim;
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const auto id = static_cast<size_t>(DronePrefab::WEAPON_ID);
    // The index is checked against the list before use; on failure the gun still gets its barrel,
    // muzzle and sound, but no record or projectile template.
    if (db && id < db->weaponList.size()) {
        weapon->weaponLocalData = db->weaponList[id];
        weapon->projectileTemplate = ProjectilePrefab::ForWeapon(static_cast<WeaponID>(DronePrefab::WEAPON_ID));
    } else {
        engine::Log::Error("DronePrefab: the design data has no weapon " + std::to_string(id) +
                           "; the drone's gun does not fire");
    }
    ModelKit::AddShape("Barrel", gun->GetTransform(), {0, 0, GUN_LENGTH * 0.5f}, {0.06f, 0.06f, GUN_LENGTH}, GUN_METAL);
    GameObject* muzzle = GameObject::Create("Muzzle", &gun->GetTransform());
    // The barrel is centred at 0.15 and 0.3 long, so it runs from 0 to 0.3 and the muzzle sits at
    // its front end.
    muzzle->GetTransform().SetLocalPosition({0, 0, GUN_LENGTH});
    weapon->projectileSpawnPoint = &muzzle->GetTransform();

    WeaponPrefab::AddShotSound(*gun, *weapon, AudioType::DroneRifle);
}

}  // namespace

engine::Prefab DronePrefab::Make(Transform* follow) {
    // The build function holds this reference by value rather than the raw pointer, since it may
    // run later and tests the player again before reading the position.
    const engine::Ref<Transform> player(follow);
    return {"DroneRig", [player](GameObject& root) {
                // Without a player the rig is placed at the offset from the origin, (-1.1, 2.4,
                // 0).
                const glm::vec3 from = player ? player->Position() : glm::vec3(0.0f);
                GameObject* target = GameObject::Create(TARGET, &root.GetTransform());
                target->GetTransform().SetPosition(from + FOLLOW_OFFSET);
                // The scene wakes after the gameplay has put the player on the map's start.
                auto* mover = target->AddComponent<MoveWith>();
                mover->target = player;
                mover->offset = FOLLOW_OFFSET;
                mover->keepOffset = true;

                GameObject* drone = GameObject::Create(DRONE, &root.GetTransform());
                drone->SetActive(false);
                drone->GetTransform().SetPosition(from + FOLLOW_OFFSET);
                auto* controller = drone->AddComponent<DroneController>();
                auto* holder = drone->AddComponent<DroneWeapon>();
                controller->droneWeapon = holder;
                controller->droneTarget = &target->GetTransform();
                controller->moveSpeed = MOVE_SPEED;
                AddBody(*drone);
                AddGun(*drone);
                holder->weapon = drone->GetComponentInChildren<Weapon>(true);
            }};
}
