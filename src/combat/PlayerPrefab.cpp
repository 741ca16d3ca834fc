/*
 * Assembles the whole player in code: physics body, components, one humanoid per skin, one gun per
 * weapon record, health bar, effects and hit feedback. Make wraps Build, which adds the root's
 * components before the parts, because the guns take the Health and PlayerAnim as they are made.
 * The skins' renderers are gathered in one list and handed to both hit effects. The design data
 * sets the number of skins and guns; without it a built-in skin count is used and no guns are
 * made.
 */
#include "combat/PlayerPrefab.h"

#include <memory>
#include <string>

#include "combat/Billboard.h"
#include "combat/Health.h"
#include "combat/HitEffect.h"
#include "combat/PlayerAnim.h"
#include "combat/PlayerController.h"
#include "combat/PlayerHealthBar.h"
#include "combat/PlayerHitEffect.h"
#include "combat/PlayerLimbs.h"
#include "combat/PlayerParticle.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "combat/WeaponAutoAim.h"
#include "combat/WeaponAutoShoot.h"
#include "combat/WeaponPrefab.h"
#include "combat/WeaponSkin.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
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

constexpr glm::vec3 GUN_HAND{0.3f, 1.3f, 0.55f};  // where the held-out right arm ends
constexpr Color SKIN_TONE = Color::Hex(0xF5D0A9);
constexpr Color GUN_METAL = Color::Hex(0x2B2D31);

// How each gun reads in the hand: barrel, colour band, muzzle flash and report.
struct GunLook {
    float length;
    float girth;
    Color band;
    Color flash;
    int flashCount;
    const char* report;  // none: the flame and the beam loop their own sound
};

// One table feeds both the gun's body and its firing point, because AddGun places the muzzle by
// the same length. A flash count of 0 makes AddGun build no muzzle flash.
GunLook LookOf(WeaponID id) {
    switch (id) {
        case WeaponID::Rifle: return {0.6f, 0.09f, Color::Hex(0x5B7F3A), Color::Hex(0xFFE27A), 6, "shot.rifle"};
        case WeaponID::Shotgun: return {0.55f, 0.13f, Color::Hex(0x8B5A2B), Color::Hex(0xFFB347), 12, "shot.shotgun"};
        case WeaponID::Uzi: return {0.35f, 0.09f, Color::Hex(0x3A3F4B), Color::Hex(0xFFF3B0), 4, "shot.uzi"};
        case WeaponID::Rocket: return {0.8f, 0.16f, Color::Hex(0x4E6E58), Color::Hex(0xFF7A2F), 14, "shot.rocket"};
        case WeaponID::QuadRocket:
            return {0.7f, 0.22f, Color::Hex(0x7A2E5C), Color::Hex(0xFF4FA3), 10, "shot.quadrocket"};
        case WeaponID::Flamethrower: return {0.6f, 0.14f, Color::Hex(0xC0392B), Color::Hex(0xFF8A1F), 0, nullptr};
        case WeaponID::DesertEagle:
            return {0.35f, 0.1f, Color::Hex(0xB8BCC2), Color::Hex(0x9BE8FF), 8, "shot.deagle"};
        case WeaponID::LaserGun: return {0.55f, 0.1f, Color::Hex(0xFF2E4D), Color::Hex(0xFF2E4D), 0, nullptr};
    }
    // Reached by an id with no case above, since AddGun casts the record's id without a range
    // check.
    return {0.6f, 0.09f, GUN_METAL, Color::White(), 6, "shot.rifle"};
}

// The clip is looked up by name in the running engine's audio system, so an engine must be current
// when a player is built. The source gets a child object of its own and stays quiet until it is
// told to play.
engine::AudioSource* Sound(GameObject& parent, const char* name, const char* clip) {
    GameObject* o = GameObject::Create(name, &parent.GetTransform());
    auto* source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(engine::Engine::Current().GetSubsystem<engine::AudioSystem>().Clips().Find(clip));
    return source;
}

// A one-shot emitter: no steady rate, a single burst of count particles at time 0, and nothing
// until Play is called. The particle cap equals count, so a caller that changes the returned
// effect into a stream keeps that cap.
engine::ParticleEffect* Burst(GameObject& parent, const char* name, const Color& color, int count, float height) {
    GameObject* o = GameObject::Create(name, &parent.GetTransform());
    o->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.8f;
    p->emissionRate = 0.0f;
    p->bursts.push_back({0.0f, count});
    p->startLifetime = 0.8f;
    p->startSpeed = 1.5f;
    p->startSize = 0.15f;
    p->startColor = color;
    p->maxParticles = count;
    return p;
}

ModelKit::Part Block(const glm::vec3& at, const glm::vec3& size, const Color& color) {
    ModelKit::Part p;
    p.position = at;
    p.scale = size;
    p.color = color;
    return p;
}

// One skin's model: a humanoid in the skin's clothes with a light head, its joints for the
// limb poser and its renderers for the hit flash and blink.
PlayerLimbs::Rig AddHumanoid(GameObject& parent, const std::string& name, const PlayerPrefab::SkinColors& c,
                             std::vector<engine::Ref<engine::Renderer>>& renderers) {
    ModelKit::HumanoidLook look;
    look.skin = SKIN_TONE;
    look.shirt = c.shirt;
    look.pants = c.pants;
    look.arms = c.arms;
    const ModelKit::Humanoid h = ModelKit::MakeHumanoid(name, &parent.GetTransform(), look);
    std::vector<engine::MeshRenderer*> found;
    h.root->GetComponentsInChildren(found, true);
    // Appended, not replaced: Build passes the same vector for every skin, so it ends up with the
    // renderers of them all.
    for (engine::MeshRenderer* r : found) renderers.emplace_back(r);
    PlayerLimbs::Rig rig;
    rig.model = h.root;
    // The model's root serves as the body joint, so a fall tips the entire figure and not just its
    // torso.
    rig.body = &h.root->GetTransform();
    rig.legLeft = h.legLeft;
    rig.legRight = h.legRight;
    rig.armLeft = h.armLeft;
    rig.armRight = h.armRight;
    return rig;
}

// The looks the design data names for guns: normal, locked (inventory preview), golden.
void DefineGunMaterials(const GameDatabase& db) {
    const std::vector<std::string>& names = db.weaponUpgradeData.weaponMat;
    const Color looks[] = {GUN_METAL, Color::Hex(0x6B6F76), ModelKit::GOLD};
    // Stops at the shorter of the two lists: two names define only the first two looks, and names
    // past the third get no material here.
    for (size_t i = 0; i < names.size() && i < 3; ++i) {
        engine::Material m;
        m.name = names[i];
        m.color = looks[i];
        m.metallic = i == WeaponSkin::GOLDEN_MAT ? 1.0f : 0.2f;
        if (i == WeaponSkin::GOLDEN_MAT) m.emission = Color::Hex(0x201000);
        ModelKit::DefineMaterial(m);
    }
}

std::shared_ptr<engine::AnimatorController> Controller() {
    // Built at the first call and kept for the life of the program, so every player made later
    // gets the same controller.
    static const std::shared_ptr<engine::AnimatorController> shared = PlayerAnim::BuildController();
    return shared;
}

// One gun of the player: targeting, look, muzzle, sound, and its kind of projectile.
Weapon* AddGun(GameObject& holder, const WeaponLocalData& record, PlayerAnim& anim, Health& owner) {
    const GunLook look = LookOf(static_cast<WeaponID>(record.id));
    const float length = look.length;
    GameObject* gun = GameObject::Create("Gun_" + record.itemName, &holder.GetTransform());
    auto* aim = gun->AddComponent<WeaponAutoAim>();
    aim->durationBetweenScans = PlayerPrefab::SCAN_INTERVAL;
    Weapon* weapon = WeaponPrefab::AddWeapon(*gun, record, &owner, length);
    weapon->weaponAutoAim = aim;
    auto* skin = gun->AddComponent<WeaponSkin>();
    weapon->weaponSkin = skin;
    auto* autoShoot = gun->AddComponent<WeaponAutoShoot>();
    autoShoot->weapon = weapon;
    autoShoot->autoAim = aim;

    skin->weaponMeshRend = PlayerPrefab::AddGunBody(gun->GetTransform(), static_cast<WeaponID>(record.id));
    GameObject* muzzle = GameObject::Create("Muzzle", &gun->GetTransform());
    // The barrel is centred at half its length and so reaches from z 0 to length, which puts the
    // muzzle exactly at its tip: 0.6 for the rifle.
    muzzle->GetTransform().SetLocalPosition({0, 0, length});
    weapon->projectileSpawnPoint = &muzzle->GetTransform();

    engine::ParticleEffect* sparkle = Burst(*gun, "GoldenSparkle", Color::Hex(0xFFE066), 6, 0.0f);
    // Turns the one-shot burst into a steady stream. At 6 particles a second, each living 0.8
    // seconds, about 5 are alive at a time, which fits the cap of 6 taken from Burst.
    sparkle->loop = true;
    sparkle->playOnAwake = true;
    sparkle->emissionRate = 6.0f;
    // Starts switched off, so a gun shows no sparkle until its object is activated.
    sparkle->GetGameObject().SetActive(false);
    skin->goldenStarParticle = sparkle;

    // One path or the other, so a shot doesn't get two sounds. A gun with neither a shot type nor
    // a report name gets none here.
    if (const AudioType shot = WeaponPrefab::ShotSoundOf(static_cast<WeaponID>(record.id)); shot != AudioType::None) {
        WeaponPrefab::AddShotSound(*gun, *weapon, shot);
    } else if (look.report) {  // the desert eagle has no sound type of its own
        engine::AudioSource* report = Sound(*gun, "Report", look.report);
        // The listener holds a Ref and not the raw pointer, so a report destroyed before the
        // weapon is skipped instead of dereferenced. The flash and the animation below follow the
        // same pattern.
        const engine::Ref<engine::AudioSource> reportRef(report);
        weapon->onFireEvent.AddPersistentListener(
            engine::Delegate<void(Weapon&)>::Owned(report->GetInstanceId(), [reportRef](Weapon&) {
                if (engine::AudioSource* s = reportRef.Get()) s->PlayOneShot(s->Clip());
            }));
    }
    if (look.flashCount > 0) {
        engine::ParticleEffect* flash = Burst(*muzzle, "MuzzleFlash", look.flash, look.flashCount, 0.0f);
        // Cut from Burst's 0.8 seconds so that the flash is brief enough to read as a single shot.
        flash->duration = flash->startLifetime = 0.12f;
        flash->startSpeed = 2.0f;
        // Fuller flashes also get larger particles: 4 of them measure 0.16, 14 measure 0.26.
        flash->startSize = 0.12f + 0.01f * static_cast<float>(look.flashCount);
        const engine::Ref<engine::ParticleEffect> flashRef(flash);
        weapon->onFireEvent.AddPersistentListener(
            engine::Delegate<void(Weapon&)>::Owned(flash->GetInstanceId(), [flashRef](Weapon&) {
                if (engine::ParticleEffect* f = flashRef.Get()) {
                    // Stopping first makes each shot restart the flash, even when the previous one
                    // is still running.
                    f->Stop(true, true);
                    f->Play();
                }
            }));
    }
    const engine::Ref<PlayerAnim> animRef(&anim);
    // Every gun triggers the one PlayerAnim, so the shooting motion works the same whichever gun
    // fires.
    weapon->onFireEvent.AddPersistentListener(
        engine::Delegate<void(Weapon&)>::Owned(anim.GetInstanceId(), [animRef](Weapon&) {
            if (PlayerAnim* a = animRef.Get()) a->TriggerAnimShoot();
        }));
    return weapon;
}

// The segmented bar over the head, on a world-space canvas that faces the camera.
void AddHealthBar(GameObject& root) {
    InterfaceKit::FillBarStyle style;
    style.fill = Color::Hex(0x4CD964);
    style.animated = false;  // the bar is its own fill animation
    InterfaceKit::FillBarParts parts = InterfaceKit::MakeWorldBar(
        "HealthBar", root.GetTransform(), {0.0f, PlayerPrefab::BAR_HEIGHT, 0.0f}, PlayerPrefab::BAR_SIZE, style);
    // The Billboard sits on the parent of the bar's root, so the bar turns as a whole and its own
    // transform is left alone. This relies on MakeWorldBar giving that root a parent, as the
    // result isn't checked.
    parts.root->GetTransform().GetParent()->GetGameObject().AddComponent<Billboard>();
    // The bar finds its Health by searching upward from here, so it must stay below the object
    // that carries the Health.
    auto* bar = parts.root->AddComponent<PlayerHealthBar>();
    bar->imageFill = parts.fill;
    bar->healthBarBG = parts.back;
    bar->duration = 0.25f;
}

}  // namespace

PlayerPrefab::SkinColors PlayerPrefab::ColorsOf(int skinId) {
    // Build passes a plain list index as the id, so the enum's values have to match the order of
    // the design data's skins.
    switch (static_cast<SkinID>(skinId)) {
        case SkinID::Default: return {Color::Hex(0x3D7BD9), Color::Hex(0x2F3542), Color::Hex(0x3D7BD9)};
        case SkinID::Cyborg: return {Color::Hex(0xA9B4C2), Color::Hex(0x4B5563), Color::Hex(0x7DD3FC)};
        case SkinID::Cowboy: return {Color::Hex(0xB5651D), Color::Hex(0x3B5B92), SKIN_TONE};
        case SkinID::Police: return {Color::Hex(0x1E3A8A), Color::Hex(0x111827), Color::Hex(0x1E3A8A)};
        case SkinID::PinkGuy: return {Color::Hex(0xFF6FB5), Color::Hex(0xFF6FB5), Color::Hex(0xFF6FB5)};
        case SkinID::Gangster: return {Color::Hex(0x1F1F1F), Color::Hex(0x1F1F1F), Color::Hex(0xF8F8F8)};
        case SkinID::IronMan: return {Color::Hex(0xC0262D), Color::Hex(0xC0262D), Color::Hex(0xF2C14E)};
    }
    // Past the catalogue: a hue of its own.
    const float hue = static_cast<float>(skinId % 12) / 12.0f;
    // Id 15 gives 15 % 12 = 3 and a hue of 0.25, so red is 0.625 and blue 0.75. The colours repeat
    // every 12 ids.
    return {Color(0.5f + 0.5f * hue, 0.4f, 1.0f - hue, 1.0f), Color::Hex(0x2F3542), SKIN_TONE};
}

// Nothing is built yet; the lambda captures nothing and runs Build on whichever root it is given.
engine::Prefab PlayerPrefab::Make() {
    return {"Player", [](GameObject& root) { Build(root); }};
}

void PlayerPrefab::Build(GameObject& root) {
    // Comes before the root is put on one of these layers.
    GameLayers::Register();
    root.SetLayer(GameLayers::PLAYER);
    // Kinematic, so forces and collisions don't push the player about; its movement goes through
    // the navigation agent.
    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(CAPSULE_RADIUS);
    capsule->SetHeight(CAPSULE_HEIGHT);
    // Raised by half its height, the capsule stands on the root's origin, which makes that origin
    // the player's feet.
    capsule->SetCenter({0.0f, CAPSULE_HEIGHT * 0.5f, 0.0f});

    auto* skin = root.AddComponent<PlayerSkin>();
    auto* weapons = root.AddComponent<PlayerWeapon>();
    auto* controller = root.AddComponent<PlayerController>();
    auto* anim = root.AddComponent<PlayerAnim>();
    auto* health = root.AddComponent<Health>();
    // This also sets how long PlayerHitEffect keeps the hit layer on, so changing it changes the
    // blink as well.
    health->invincibilityDur = PROTECTION;
    auto* particles = root.AddComponent<PlayerParticle>();
    auto* agent = root.AddComponent<engine::NavAgent>();
    agent->SetRadius(CAPSULE_RADIUS);
    agent->SetHeight(CAPSULE_HEIGHT);
    agent->SetCollidesWithAgents(false);
    // The agent only moves the player; turning is left to the controller, and two writers would
    // fight over the rotation.
    agent->updateRotation = false;
    controller->weaponController = weapons;
    controller->skinController = skin;
    controller->animController = anim;
    controller->health = health;
    controller->navAgent = agent;

    GameObject* model = GameObject::Create("Model", &root.GetTransform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(Controller());
    anim->anim = animator;
    auto* limbs = model->AddComponent<PlayerLimbs>();
    limbs->anim = animator;

    std::vector<engine::Ref<engine::Renderer>> bodyRenderers;
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const int skinCount = db ? static_cast<int>(db->skinDatas.size()) : SKIN_ID_COUNT;
    for (int i = 0; i < skinCount; ++i) {
        const SkinColors c = ColorsOf(i);
        PlayerLimbs::Rig rig = AddHumanoid(*model, "Skin_" + std::to_string(i), c, bodyRenderers);
        // Skins and rigs are filled in the same pass, so index i means the same skin in both lists
        // and in ColorsOf.
        skin->skins.emplace_back(rig.model);
        limbs->rigs.push_back(rig);
    }

    ModelKit::MakeBlobShadow("Shadow", &root.GetTransform(), 0.9f);

    // Defined ahead of the guns, so the named materials already exist when a gun is built.
    if (db) DefineGunMaterials(*db);
    // The guns hang from the model at a fixed point and not from an arm or a skin. All skins share
    // them, and the joint angles PlayerLimbs sets don't move them.
    GameObject* holder = GameObject::Create("Guns", &model->GetTransform());
    holder->GetTransform().SetLocalPosition(GUN_HAND);
    if (!db) engine::Log::Error("PlayerPrefab: no design data is loaded; the player has no guns.");
    // An empty list stands in when there is no data, so the loop is simply skipped. The player's
    // weapons keep the order of the records.
    for (const WeaponLocalData& record : db ? db->weaponList : std::vector<WeaponLocalData>{})
        weapons->weaponList.emplace_back(AddGun(*holder, record, *anim, *health));

    AddHealthBar(root);

    // The order is fixed: PlayerParticle plays these by index, 0 for the big heal, 1 for the small
    // one and 2 for the speed bonus.
    particles->playerVFX = {Burst(root, "HealBig", Color::Hex(0x5CE07A), 40, 1.0f),
                            Burst(root, "HealSmall", Color::Hex(0x9BF0AE), 14, 1.0f),
                            Burst(root, "SpeedBonus", Color::Hex(0x7FD8FF), 24, 0.3f)};

    auto* blink = root.AddComponent<PlayerHitEffect>();
    blink->preRends = bodyRenderers;
    blink->player = health;
    blink->anim = animator;
    blink->audioSource = Sound(root, "HitSound", "hit");
    // A second, separate reaction on the same renderers: it is set to 0.15 seconds, while the
    // blink above lasts as long as the protection.
    auto* flash = root.AddComponent<HitEffect>();
    flash->preRends = bodyRenderers;
    flash->sufferDamageGO = &root;
    flash->duration = 0.15f;
    flash->intensity = 0.8f;
}

// Only the barrel is returned, and AddGun hands it to WeaponSkin as the gun's mesh. The grip and
// the band aren't passed on, so they keep the colours given here.
engine::MeshRenderer* PlayerPrefab::AddGunBody(engine::Transform& gun, WeaponID id) {
    const GunLook look = LookOf(id);
    const float length = look.length;
    const float girth = look.girth;
    engine::MeshRenderer* barrel =
        ModelKit::AddPart("Barrel", gun, Block({0, 0, length * 0.5f}, {girth, girth, length}, GUN_METAL));
    ModelKit::AddPart("Grip", gun, Block({0, -0.1f, 0.05f}, {0.07f, 0.18f, 0.09f}, GUN_METAL));
    // Sized from the barrel so that it stands out on any gun: for the rifle it is 0.1125 wide
    // around a barrel of 0.09, 0.09 long and centred at z 0.42.
    ModelKit::AddPart("Band", gun, Block({0, 0, length * 0.7f}, {girth * 1.25f, girth * 1.25f, length * 0.15f}, look.band));
    return barrel;
}
