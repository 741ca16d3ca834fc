/*
 * Assembles a guard post from components, primitive shapes and world-space UI, all in code. Attach
 * puts the four post components on first, then makes the figure, the gun and the markers, storing
 * each new object in the component that will drive it. The gun hangs under the figure, which is
 * also the transform GuardWeapon aims from, so the two turn together. WireStation is a separate
 * step for after Attach: it links the UI to a station and hooks the upgrade reactions to the
 * guard's event.
 */
#include "base/GuardPrefab.h"

#include <memory>
#include <vector>

#include "base/GuardController.h"
#include "base/GuardSkin.h"
#include "base/GuardUI.h"
#include "base/GuardWeapon.h"
#include "base/NpcController.h"
#include "base/UnlockGuard.h"
#include "base/UpgradeInMap.h"
#include "combat/Billboard.h"
#include "combat/ProjectilePrefab.h"
#include "combat/Weapon.h"
#include "combat/WeaponPrefab.h"
#include "combat/WeaponAutoAim.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr glm::vec3 GUN_HAND{0.3f, 1.3f, 0.55f};  // the right arm held out ends here
// GUN_HAND is a fixed position and is not computed from this angle, so changing one means
// adjusting the other or the gun leaves the hand.
constexpr float GUN_ARM_DEGREES = -80.0f;
constexpr float GUN_LENGTH = 0.6f;
constexpr const char* SHOT_CLIP = "shot.rifle";
constexpr Color GUN_METAL = Color::Hex(0x2B2D31);
constexpr Color SKIN = Color::Hex(0xE0AC69);
constexpr Color OUTFITS[] = {Color::Hex(0xC2B280), Color::Hex(0x6B8E23), Color::Hex(0x2E5EAA), Color::Hex(0x138D90),
                             Color::Hex(0x8E2C48), Color::Hex(0x262626), Color::Hex(0xD4A017)};

// The controller is built on the first call and shared by all guards after that; only the Animator
// components are per guard. One bool drives both transitions, If one way and IfNot the other, so
// the figure settles in the state that matches the flag.
std::shared_ptr<engine::AnimatorController> Controller() {
    static const std::shared_ptr<engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>("Guard");
        c->AddBool(NpcController::IS_IN_COMBAT_NAME);
        engine::AnimatorLayerDesc& base = c->AddLayer("Base");
        base.AddState("AtEase", 2.0f).SetLoop();
        base.AddState("OnGuard", 1.0f).SetLoop();
        base.AddTransition("AtEase", "OnGuard").If(NpcController::IS_IN_COMBAT_NAME);
        base.AddTransition("OnGuard", "AtEase").IfNot(NpcController::IS_IN_COMBAT_NAME);
        return c;
    }();
    return shared;
}

// Makes the gun as a child of the figure and returns its Weapon for GuardWeapon to hold. Without a
// matching design record the gun is still built and visible, but it keeps its default weapon data
// and gets no projectile template.
Weapon* AddGun(GameObject& model) {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    GameObject* gun = GameObject::Create(GuardPrefab::GUN, &model.GetTransform());
    gun->GetTransform().SetLocalPosition(GUN_HAND);
    auto* aim = gun->AddComponent<WeaponAutoAim>();
    aim->durationBetweenScans = GuardPrefab::SCAN_INTERVAL;
    auto* weapon = gun->AddComponent<Weapon>();
    weapon->weaponAutoAim = aim;
    // The cast to an unsigned type lets one comparison cover both ends: a negative id would become
    // a huge number and fail the size check below.
    const auto id = static_cast<size_t>(GuardPrefab::WEAPON_ID);
    if (db && id < db->weaponList.size()) {
        // The weapon keeps its own copy of the record; GuardWeapon later scales the stats it finds
        // in this copy and does not go back to the database.
        weapon->weaponLocalData = db->weaponList[id];
        weapon->projectileTemplate = ProjectilePrefab::ForWeapon(static_cast<WeaponID>(GuardPrefab::WEAPON_ID));
    } else {
        engine::Log::Error("GuardPrefab: the design data has no weapon " + std::to_string(id) +
                           "; the guard's gun does not fire");
    }
    // The box is centred at half its length, 0.6 * 0.5 = 0.3, so it reaches from the grip at z 0
    // to z 0.6, the same GUN_LENGTH that places the muzzle below.
    ModelKit::AddPart(
        "Barrel", gun->GetTransform(),
        ModelKit::Shape(engine::BuiltinMesh::Box, {0, 0, GUN_LENGTH * 0.5f}, {0.09f, 0.09f, GUN_LENGTH}, GUN_METAL));
    ModelKit::AddPart("Stock", gun->GetTransform(),
                      ModelKit::Shape(engine::BuiltinMesh::Box, {0, -0.06f, -0.08f}, {0.08f, 0.14f, 0.22f}, GUN_METAL));
    WeaponPrefab::AddMuzzleAndReport(*gun, *weapon, GUN_LENGTH, SHOT_CLIP);
    return weapon;
}

// Builds the visible guard and hands GuardSkin the renderer of his clothes. Returns the root,
// which carries both the Animator and the NpcController that refers to it.
GameObject* AddFigure(GameObject& post, GuardSkin& skin) {
    ModelKit::HumanoidLook look;
    look.skin = SKIN;
    // Level 1's colour is only the starting look; GuardSkin swaps the material when it is told the
    // guard's level.
    look.shirt = GuardPrefab::OutfitColor(1);
    look.pants = GuardPrefab::PANTS;
    look.arms = SKIN;
    const ModelKit::Humanoid h = ModelKit::MakeHumanoid(GuardPrefab::MODEL, &post.GetTransform(), look);
    // When the torso has no such child, skinnedMesh stays unset and GuardSkin leaves the outfit as
    // it is.
    if (Transform* body = h.torso->Find(ModelKit::BODY))
        skin.skinnedMesh = body->GetGameObject().GetComponent<engine::MeshRenderer>();
    h.armRight->SetLocalEulerAngles({GUN_ARM_DEGREES, 0.0f, 0.0f});
    ModelKit::AddPart(
        "Helmet", *h.head,
        ModelKit::Shape(engine::BuiltinMesh::Sphere, {0.0f, 0.26f, 0.0f}, {0.42f, 0.22f, 0.44f}, GuardPrefab::HELMET));
    ModelKit::MakeBlobShadow("Shadow", &h.root->GetTransform(), 0.9f);
    auto* animator = h.root->AddComponent<engine::Animator>();
    animator->SetController(Controller());
    h.root->AddComponent<NpcController>()->anim = animator;
    return h.root;
}

// The returned object is an empty holder with the disc as its child, so switching the holder on or
// off also covers whatever else is hung on it, such as the level badge.
GameObject* Ring(const std::string& name, Transform& parent, const Color& color) {
    GameObject* o = GameObject::Create(name, &parent);
    const float d = GuardPrefab::MARKER_DIAMETER;
    ModelKit::AddPart("Ring", o->GetTransform(),
                      ModelKit::Shape(engine::BuiltinMesh::Cylinder, {0.0f, 0.015f, 0.0f}, {d, 0.02f, d}, color));
    return o;
}

// Returns only the level label, the one part that changes later; the "1" stands until GuardUI
// writes the real level. The backing comes first and the star and label are laid over it.
engine::Text* AddBadge(GameObject& marker) {
    engine::Canvas* canvas = InterfaceKit::MakeWorldCanvas("Badge", marker.GetTransform(),
                                                           {0.0f, GuardPrefab::BADGE_HEIGHT, 0.0f}, {0.9f, 0.45f});
    canvas->GetGameObject().AddComponent<Billboard>();
    Transform& area = canvas->GetTransform();
    InterfaceKit::MakeImage("Back", area, InterfaceKit::Box::Fill(), InterfaceKit::SPRITE_PANEL,
                            Color(0.1f, 0.16f, 0.32f, 0.85f));
    InterfaceKit::MakeImage("Star", area, InterfaceKit::Box::At({0.0f, 0.5f}, {24.0f, 0.0f}, {34.0f, 34.0f}),
                            InterfaceKit::ICON_STAR, ModelKit::GOLD);
    InterfaceKit::LabelStyle style;
    style.size = 32;
    return InterfaceKit::MakeLabel("Level", area, InterfaceKit::Box::At({0.5f, 0.5f}, {14.0f, 0.0f}, {56.0f, 44.0f}),
                                   "1", style);
}

}  // namespace

// Levels 1 to 7 read the table. Others blend from blue towards orange in twelve steps: level 8
// gives hue 8 / 12 = 0.67, so red 0.7 and blue 0.5, and level 20 gives the same colour again.
// Level 0 and negative levels also land in the blend instead of outside the table.
Color GuardPrefab::OutfitColor(int level) {
    constexpr int n = static_cast<int>(sizeof(OUTFITS) / sizeof(OUTFITS[0]));
    if (level >= 1 && level <= n) return OUTFITS[level - 1];
    const float hue = static_cast<float>((level < 0 ? -level : level) % 12) / 12.0f;
    return Color(0.3f + 0.6f * hue, 0.5f, 0.9f - 0.6f * hue, 1.0f);
}

// Registers one material per name in the design data. Entry i takes the colour of level i + 1,
// which mirrors GuardSkin reading entry level - 1; shifting one side without the other would dress
// guards in a neighbouring level's outfit.
void GuardPrefab::DefineOutfits() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db) return;
    const std::vector<std::string>& names = db->guardUpgradeData.upgradeMaterials;
    for (size_t i = 0; i < names.size(); ++i) {
        engine::Material m;
        m.name = names[i];
        m.color = OutfitColor(static_cast<int>(i) + 1);
        ModelKit::DefineMaterial(m);
    }
}

GuardController* GuardPrefab::Attach(GameObject& post) {
    DefineOutfits();
    auto* guard = post.AddComponent<GuardController>();
    auto* ui = post.AddComponent<GuardUI>();
    auto* holder = post.AddComponent<GuardWeapon>();
    auto* skin = post.AddComponent<GuardSkin>();
    guard->guardUI = ui;
    guard->guardWeapon = holder;
    guard->guardSkin = skin;

    // The figure has to exist before the next lines: it is the guard's model, the transform to aim
    // from and the parent of the gun.
    GameObject* figure = AddFigure(post, *skin);
    guard->model = figure;
    holder->guard = &figure->GetTransform();
    holder->weapon = AddGun(*figure);

    GameObject* stand = GameObject::Create(STAND, &post.GetTransform());
    stand->AddComponent<UnlockGuard>()->guard = guard;
    // The grey ring belongs to the stand and the blue one to the post itself, so deactivating the
    // stand takes the grey ring with it and leaves the blue one alone.
    ui->notUnlockedUI = Ring("ForHire", stand->GetTransform(), FOR_HIRE);
    GameObject* hired = Ring("Hired", post.GetTransform(), HIRED);
    ui->unlockedUI = hired;
    ui->textLevel = AddBadge(*hired);
    return guard;
}

// Finds the stand by the name Attach gave it, so renaming that object at run time would make this
// return null.
GameObject* GuardPrefab::Stand(const GuardController& guard) {
    Transform* t = guard.GetTransform().Find(STAND);
    return t ? &t->GetGameObject() : nullptr;
}

void GuardPrefab::WireStation(GuardController& guard, UpgradeInMap& station) {
    // The UI reference is the one Attach set, so the post must be attached first; with no UI the
    // station goes unlinked but the listeners are still added.
    if (GuardUI* ui = guard.guardUI.Get()) {
        ui->groupBtn = station.groupBtn;
        ui->upgradeInMap = &station;
    }
    using Listener = engine::Delegate<void(GuardController&)>;
    // The lambdas capture nothing and receive the guard as the event's argument. The feedback is
    // added ahead of the cap check.
    guard.onUpgrade.AddListener(Listener::Owned(guard.GetInstanceId(), [](GuardController& g) { g.UpgradeGuardFeedback(); }));
    guard.onUpgrade.AddListener(Listener::Owned(guard.GetInstanceId(), [](GuardController& g) {
        if (GuardUI* ui = g.guardUI.Get()) ui->MaxLevelFeedback(g);
    }));
}
