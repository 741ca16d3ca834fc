/*
 * Builds the upgrade stations in code and hands them out as prefabs, whose lambdas do the building
 * on the root they are given. BuildZone lays the pad, trigger, sign and station logic, BuildGroup
 * adds the canvas with the popup group, and BuildButton puts an upgrade stat and its UpgradeButton
 * on one object. BuildPair runs the three for a station with two upgrades, while Guard runs them
 * for a single button and also ties the stat to its guard. Each step needs what the one before
 * returned, so the order is zone, group, buttons, then the links from kind to buttons.
 */
#include "base/UpgradeStationPrefab.h"

#include <vector>

#include "base/GuardController.h"
#include "base/UpgradeBarrier.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeDamage.h"
#include "base/UpgradeDefenseInMap.h"
#include "base/UpgradeFireRate.h"
#include "base/UpgradeGuard.h"
#include "base/UpgradeGuardInMap.h"
#include "base/UpgradeGunInMap.h"
#include "base/UpgradeHealth.h"
#include "base/UpgradeInMap.h"
#include "base/UpgradeSpeed.h"
#include "base/UpgradeStatInMap.h"
#include "base/UpgradeTrap.h"
#include "data/MapLayoutData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"
#include "kit/PopScale.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

namespace {

constexpr Color FRAME = Color(1.0f, 1.0f, 1.0f, 0.6f);
constexpr Color SIGN_DARK = Color::Hex(0x2C3E50);
constexpr Color SIGN_LIGHT = Color::Hex(0xECF0F1);

void Part(const std::string& name, Transform& parent, engine::BuiltinMesh mesh, const glm::vec3& position,
          const glm::vec3& scale, const Color& color, const glm::vec3& rotation = glm::vec3(0.0f)) {
    ModelKit::Part part;
    part.mesh = mesh;
    part.position = position;
    part.scale = scale;
    part.rotation = rotation;
    part.color = color;
    ModelKit::AddPart(name, parent, part);
}

// What a station's sign shows, laid on its pad so each kind reads at a glance from the
// camera above.
enum class Sign { Cross, Gun, Planks, Shield };

void BuildSign(Sign sign, Transform& zone) {
    GameObject* o = GameObject::Create("Sign", &zone);
    Transform& t = o->GetTransform();
    constexpr float S = UpgradeStationPrefab::ZONE_SIZE;
    // Height of the sign's centre: 0.03 + 0.02 = 0.05. A piece 0.04 thick then reaches from 0.03
    // to 0.07, so it rests on the pad's top instead of sinking into it.
    constexpr float Y = UpgradeStationPrefab::PAD_HEIGHT + 0.02f;
    constexpr float T = 0.04f;  // thickness
    switch (sign) {
        case Sign::Cross:
            Part("CrossV", t, engine::BuiltinMesh::Box, {0.0f, Y, 0.0f}, {S * 0.16f, T, S * 0.55f}, SIGN_LIGHT);
            Part("CrossH", t, engine::BuiltinMesh::Box, {0.0f, Y, 0.0f}, {S * 0.55f, T, S * 0.16f}, SIGN_LIGHT);
            break;
        case Sign::Gun:
            Part("Barrel", t, engine::BuiltinMesh::Box, {S * 0.05f, Y, S * 0.08f}, {S * 0.55f, T, S * 0.12f},
                 SIGN_DARK);
            Part("Grip", t, engine::BuiltinMesh::Box, {-S * 0.14f, Y, -S * 0.08f}, {S * 0.12f, T, S * 0.26f}, SIGN_DARK,
                 {0.0f, -15.0f, 0.0f});
            break;
        case Sign::Planks:
            Part("Plank0", t, engine::BuiltinMesh::Box, {0.0f, Y, 0.0f}, {S * 0.62f, T * 2.0f, S * 0.14f},
                 ModelKit::WOOD, {0.0f, 30.0f, 0.0f});
            // Raised by T so that the crossed planks do not share a top face: the first ends at
            // 0.05 + 0.04 = 0.09, this one at 0.13.
            Part("Plank1", t, engine::BuiltinMesh::Box, {0.0f, Y + T, 0.0f}, {S * 0.62f, T * 2.0f, S * 0.14f},
                 ModelKit::WOOD, {0.0f, -30.0f, 0.0f});
            break;
        case Sign::Shield:
            Part("Shield", t, engine::BuiltinMesh::Cylinder, {0.0f, Y, 0.0f}, {S * 0.45f, T, S * 0.45f}, SIGN_LIGHT);
            // One thickness higher than the shield, so the boss starts at 0.07, just where the
            // shield's top ends.
            Part("Boss", t, engine::BuiltinMesh::Cylinder, {0.0f, Y + T, 0.0f}, {S * 0.18f, T, S * 0.18f},
                 UpgradeStationPrefab::GUARD_PAD);
            break;
    }
}

// The zone: the floor pad that pops in, its trigger and highlight frame, the sign; the
// UpgradeInMap with its kind `K`, added after the PopScale it pops.
template <typename K>
K* BuildZone(GameObject& root, const Color& pad, Sign sign, bool hiddenInCombat) {
    GameObject* zone = GameObject::Create("Zone", &root.GetTransform());
    Transform& t = zone->GetTransform();
    zone->AddComponent<PopScale>();
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({UpgradeStationPrefab::ZONE_SIZE, 1.0f, UpgradeStationPrefab::ZONE_SIZE});
    // The box is 1 high, so a centre at 0.5 makes it reach from the floor up to 1 instead of half
    // below the ground.
    trigger->SetCenter({0.0f, 0.5f, 0.0f});
    // Kinematic, so the zone has a body for its trigger but gravity and collisions do not move it.
    zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The station before its kind: the guard post's kind hides the zone when it starts, which
    // must come after the station hid its group.
    auto* station = zone->AddComponent<UpgradeInMap>();
    auto* kind = zone->AddComponent<K>();
    // The same component that UpgradeInMap::Init would search for; once this is set, Init skips
    // the search.
    station->iUpgradeInMap = kind;
    station->deActiveWhenCombat = hiddenInCombat;
    constexpr float SIDE = UpgradeStationPrefab::ZONE_SIZE;
    Part("Pad", t, engine::BuiltinMesh::RoundedPlate, {0.0f, UpgradeStationPrefab::PAD_HEIGHT * 0.5f, 0.0f},
         {SIDE, UpgradeStationPrefab::PAD_HEIGHT, SIDE}, Color(pad.r, pad.g, pad.b, 0.8f));
    GameObject* frame = GameObject::Create("Frame", &t);
    // The ring is 0.15 wider than the pad on each side and lies lower: its centre is at 0.01 and
    // its height 0.015, so it ends at 0.0175, under the pad's top at 0.03, and only the rim shows
    // as a border.
    Part("Ring", frame->GetTransform(), engine::BuiltinMesh::RoundedPlate,
         {0.0f, UpgradeStationPrefab::PAD_HEIGHT * 0.5f - 0.005f, 0.0f},
         {SIDE + 0.3f, UpgradeStationPrefab::PAD_HEIGHT * 0.5f, SIDE + 0.3f}, FRAME);
    // Starts hidden, as the player is not in the zone yet; CloseWithZone hides it again at a level
    // start.
    frame->SetActive(false);
    station->frameHighlight = frame;
    BuildSign(sign, t);
    return kind;
}

// The screen canvas and the popup group, built shown so the buttons wake with the map; the
// station hides the group when it starts.
Transform& BuildGroup(GameObject& root, UpgradeInMap& station) {
    engine::Canvas* canvas =
        Kit::MakeScreenCanvas("Upgrades", UpgradeStationPrefab::GROUP_SORTING, &root.GetTransform());
    GameObject* group = Kit::MakeElement("Group", canvas->GetTransform(), Box::Fill());
    auto* pop = group->AddComponent<PopScale>();
    pop->go = &canvas->GetGameObject();  // enabled anew on every show: over the HUD
    // Without this link GroupObject returns nullptr, and the station would neither hide the group
    // at its start nor show it on entering.
    station.groupBtn = pop;
    return group->GetTransform();
}

// One button with its upgrade `S`, the `index`-th of `count` in a row.
template <typename S>
S* BuildButton(const std::string& name, Transform& group, int index, int count) {
    constexpr float W = UpgradeStationPrefab::BUTTON_WIDTH;
    constexpr float H = UpgradeStationPrefab::BUTTON_HEIGHT;
    // Centres the row on the screen's middle. With two buttons the step is 230 + 20 = 250, which
    // gives x = -125 and 125; a single button gets 0.
    const float x =
        (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * (W + UpgradeStationPrefab::BUTTON_GAP);
    Kit::ButtonStyle frame;
    frame.color = Color(0.05f, 0.05f, 0.05f, 0.75f);
    Kit::ButtonParts parts =
        Kit::MakeButton(name, group, Box::At({0.5f, 0.0f}, {x, UpgradeStationPrefab::GROUP_BOTTOM}, {W, H}), "", frame);
    GameObject& o = parts.button->GetGameObject();
    Transform& t = o.GetTransform();
    parts.label->GetGameObject().SetActive(false);  // the look's own texts below say it all
    auto* stat = o.AddComponent<S>();
    auto* button = o.AddComponent<UpgradeButton>();
    // The stat and the button sit on the same object, so callers that get the stat back can fetch
    // the button from it with GetComponent.
    button->iUpgradeStat = stat;
    button->upgradeTransform = &t;
    button->upgradeBtn = parts.button;
    // The three looks fill the same rectangle, one over the other, so just one is meant to be
    // active at a time. The coin and the video icon are children of their own look and disappear
    // with it.
    button->upgradeAvailable =
        Kit::MakeImage("Available", t, Box::Fill(5.0f), Kit::SPRITE_BUTTON, UpgradeStationPrefab::AVAILABLE);
    button->upgradeMax = Kit::MakeImage("Max", t, Box::Fill(5.0f), Kit::SPRITE_BUTTON, UpgradeStationPrefab::MAX);
    button->upgradeAds = Kit::MakeImage("Ads", t, Box::Fill(5.0f), Kit::SPRITE_BUTTON, UpgradeStationPrefab::ADS);
    Kit::MakeImage("Coin", button->upgradeAvailable->GetTransform(),
                   Box::At({0.5f, 0.0f}, {-60.0f, 32.0f}, {34.0f, 34.0f}), Kit::ICON_COIN, ModelKit::GOLD);
    Kit::MakeImage("Video", button->upgradeAds->GetTransform(), Box::At({0.5f, 0.0f}, {-60.0f, 32.0f}, {38.0f, 34.0f}),
                   Kit::ICON_VIDEO, Color::White());
    Kit::LabelStyle level;
    level.size = 26;
    // The level and price labels hang on the button itself and not on a look, so they stay when
    // the look changes. Their texts start empty.
    button->upgradeLevel =
        Kit::MakeLabel("Level", t, Box::At({0.5f, 1.0f}, {0.0f, -46.0f}, {W - 16.0f, 76.0f}), "", level);
    Kit::LabelStyle price;
    price.size = 30;
    button->upgradeGold =
        Kit::MakeLabel("Price", t, Box::At({0.5f, 0.0f}, {18.0f, 32.0f}, {W - 70.0f, 44.0f}), "", price);
    return stat;
}

// A station with two upgrades, `A` then `B`, on a kind `K` whose buttons are `a` and `b`.
template <typename K, typename A, typename B>
void BuildPair(GameObject& root, const Color& pad, Sign sign, engine::Ref<UpgradeButton> K::*a, const char* aName,
               engine::Ref<UpgradeButton> K::*b, const char* bName) {
    // The last argument sets deActiveWhenCombat: paired stations close their group when a level
    // starts.
    K* kind = BuildZone<K>(root, pad, sign, true);
    // The type of kind depends on K, so the template keyword is needed for the compiler to read
    // GetComponent<...> as a template call.
    UpgradeInMap* station = kind->GetGameObject().template GetComponent<UpgradeInMap>();
    Transform& group = BuildGroup(root, *station);
    // The member pointer picks which field of the kind receives the button, so one function serves
    // each pair. For the stat station, `a` is upgradeHealthBtn at index 0, on the left, and `b` is
    // upgradeSpeedBtn at index 1, on the right.
    kind->*a = BuildButton<A>(aName, group, 0, 2)->GetGameObject().template GetComponent<UpgradeButton>();
    kind->*b = BuildButton<B>(bName, group, 1, 2)->GetGameObject().template GetComponent<UpgradeButton>();
}

}  // namespace

const char* UpgradeStationPrefab::RootName(LayoutStationKind kind) {
    switch (kind) {
        case LayoutStationKind::Stat: return "StationStat";
        case LayoutStationKind::Gun: return "StationGun";
        case LayoutStationKind::Defense: return "StationDefense";
        case LayoutStationKind::Locker: return "StationLocker";
    }
    // Reached only by a value that none of the cases names.
    return "Station";
}

engine::Prefab UpgradeStationPrefab::Make(LayoutStationKind kind) {
    switch (kind) {
        case LayoutStationKind::Stat:
            // Nothing is built here: the lambda captures nothing and works on the root it is
            // handed, so one prefab can be instantiated more than once.
            return {RootName(kind), [](GameObject& root) {
                        BuildPair<UpgradeStatInMap, UpgradeHealth, UpgradeSpeed>(
                            root, STAT_PAD, Sign::Cross, &UpgradeStatInMap::upgradeHealthBtn, "UpgradeHealth",
                            &UpgradeStatInMap::upgradeSpeedBtn, "UpgradeSpeed");
                    }};
        case LayoutStationKind::Gun:
            return {RootName(kind), [](GameObject& root) {
                        BuildPair<UpgradeGunInMap, UpgradeDamage, UpgradeFireRate>(
                            root, GUN_PAD, Sign::Gun, &UpgradeGunInMap::upgradeDamageBtn, "UpgradeDamage",
                            &UpgradeGunInMap::upgradeFireRateBtn, "UpgradeFireRate");
                    }};
        case LayoutStationKind::Defense:
            return {RootName(kind), [](GameObject& root) {
                        BuildPair<UpgradeDefenseInMap, UpgradeBarrier, UpgradeTrap>(
                            root, DEFENSE_PAD, Sign::Planks, &UpgradeDefenseInMap::upgradeBarrierBtn, "UpgradeBarrier",
                            &UpgradeDefenseInMap::upgradeTrapBtn, "UpgradeTrap");
                    }};
        case LayoutStationKind::Locker: break;
    }
    return {};
}

engine::Prefab UpgradeStationPrefab::Guard(engine::Ref<GuardController> guard) {
    const GuardController* post = guard.Get();
    // Read once and captured by value, so the root and the button carry the same number even if
    // the guard is gone when the prefab is built. Without a guard the number is 0.
    const int32_t id = post ? post->id : 0;
    return {"StationGuard" + std::to_string(id), [guard, id](GameObject& root) {
                // A guard post's station stays up in combat: a guard may be levelled mid-level.
                auto* kind = BuildZone<UpgradeGuardInMap>(root, GUARD_PAD, Sign::Shield, false);
                UpgradeInMap* station = kind->GetGameObject().GetComponent<UpgradeInMap>();
                Transform& group = BuildGroup(root, *station);
                UpgradeGuard* stat = BuildButton<UpgradeGuard>(GuardButtonName(id), group, 0, 1);
                // UpgradeGuard::Init reads this reference and leaves IsInit false when it is
                // empty, so it has to be set before Init runs.
                stat->guard = guard;
                // UpgradeGuardInMap::Guard reaches the guard through this button and its stat;
                // while it is unset, the kind sees no guard and does not listen to him.
                kind->upgradeGuardBtn = stat->GetGameObject().GetComponent<UpgradeButton>();
            }};
}

UpgradeInMap* UpgradeStationPrefab::AddGuardStation(GuardController& guard) {
    // Parented to the guard's own transform, so the station moves with his post object.
    GameObject* root = engine::Instantiate(Guard(engine::Ref<GuardController>(&guard)), &guard.GetTransform());
    return root ? Find(*root) : nullptr;
}

UpgradeInMap* UpgradeStationPrefab::Find(const GameObject& stationRoot) {
    // Must match the name BuildZone gives the child; if only one of the two is renamed, Find
    // returns nullptr for each station built here.
    const Transform* zone = stationRoot.GetTransform().Find("Zone");
    return zone ? zone->GetGameObject().GetComponent<UpgradeInMap>() : nullptr;
}
