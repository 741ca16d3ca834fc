/*
 * Builds the wardrobe from plain shapes: a root at the layout point, a cabinet behind it and the
 * Locker zone on it. The zone gets its components in a fixed order, then its pad and frame, and
 * the Locker is returned with its frame already linked.
 */
#include "base/LockerPrefab.h"

#include <string>

#include "base/Locker.h"
#include "data/MapLayoutData.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/ModelKit.h"
#include "kit/PopScale.h"

using engine::GameObject;
using engine::Transform;

Locker* LockerPrefab::Build(Transform& room, const LayoutPoint& at) {
    GameObject* root = GameObject::Create("Wardrobe", &room);
    root->GetTransform().SetLocalPosition({at.x, 0.0f, at.z});

    GameObject* cabinet = GameObject::Create("Cabinet", &root->GetTransform());
    // The cabinet's front face lies at 1.4 - 0.3 = 1.1 and the pad ends at 1.0, so the zone stays
    // clear of the obstacle by 0.1.
    cabinet->GetTransform().SetLocalPosition({0.0f, 0.0f, CABINET_BACK});
    const glm::vec3 size{CABINET_WIDTH, CABINET_HEIGHT, CABINET_DEPTH};
    auto* obstacle = cabinet->AddComponent<engine::NavSource>();
    obstacle->kind = engine::NavSource::Kind::Obstacle;
    obstacle->size = size;
    // The root stands on the floor, so the centre is raised by half the height to rest the box on
    // it.
    obstacle->center = {0.0f, size.y * 0.5f, 0.0f};
    Transform& c = cabinet->GetTransform();
    ModelKit::AddShape("Body", c, {0.0f, size.y * 0.5f, 0.0f}, size, CABINET);
    // The front is the -z side, towards the zone. The line is centred at -0.31 and 0.02 thick, so
    // it lies just on the face at -0.30 and is not buried in the body.
    ModelKit::AddShape("DoorLine", c, {0.0f, size.y * 0.5f, -size.z * 0.5f - 0.01f}, {0.04f, size.y * 0.9f, 0.02f}, DOOR_LINE);
    ModelKit::AddShape("HandleL", c, {-0.12f, size.y * 0.55f, -size.z * 0.5f - 0.03f}, {0.05f, 0.2f, 0.05f}, ModelKit::GOLD);
    ModelKit::AddShape("HandleR", c, {0.12f, size.y * 0.55f, -size.z * 0.5f - 0.03f}, {0.05f, 0.2f, 0.05f}, ModelKit::GOLD);

    // The zone: its PopScale first, so that its pop-in runs before the zone's own wake.
    GameObject* zone = GameObject::Create("Locker", &root->GetTransform());
    zone->AddComponent<PopScale>();
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({ZONE_SIZE, ZONE_HEIGHT, ZONE_SIZE});
    trigger->SetCenter({0.0f, ZONE_HEIGHT * 0.5f, 0.0f});
    zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* locker = zone->AddComponent<Locker>();
    locker->deActiveWhenCombat = true;
    ModelKit::AddShape("Area", zone->GetTransform(), {0.0f, 0.02f, 0.0f}, {ZONE_SIZE, 0.04f, ZONE_SIZE}, PAD,
         engine::BuiltinMesh::RoundedPlate);
    GameObject* frame = GameObject::Create("Frame", &zone->GetTransform());
    const float edge = 0.08f;
    const float half = ZONE_SIZE * 0.5f;
    // The strips are centred on the pad's edges and reach up to 0.07, above the pad's top at 0.04,
    // so they stay visible over it.
    ModelKit::AddShape("N", frame->GetTransform(), {0.0f, 0.05f, half}, {ZONE_SIZE, 0.04f, edge}, FRAME);
    ModelKit::AddShape("S", frame->GetTransform(), {0.0f, 0.05f, -half}, {ZONE_SIZE, 0.04f, edge}, FRAME);
    ModelKit::AddShape("E", frame->GetTransform(), {half, 0.05f, 0.0f}, {edge, 0.04f, ZONE_SIZE}, FRAME);
    ModelKit::AddShape("W", frame->GetTransform(), {-half, 0.05f, 0.0f}, {edge, 0.04f, ZONE_SIZE}, FRAME);
    // The frame starts hidden; the zone's responses switch it through frameHighlight.
    frame->SetActive(false);
    locker->frameHighlight = frame;
    return locker;
}
