/*
 * Builds the weapon component for a gun object and wires its muzzle and sounds. AddWeapon picks
 * the class from the record's id, lets the flame and laser helpers add their trigger volumes and
 * effects, then gives the result its record and projectile template. Both must be in place before
 * the weapon's Init and InitProjectile, which read them. AddMuzzleAndReport and AddShotSound each
 * add a listener to onFireEvent, so every call means one more sound per shot.
 */
#include "combat/WeaponPrefab.h"

#include <algorithm>
#include <string>

#include "combat/DesertEagle.h"
#include "combat/Flamethrower.h"
#include "combat/Health.h"
#include "combat/Laser.h"
#include "combat/LaserGun.h"
#include "combat/ProjectilePrefab.h"
#include "combat/SFXShortcut.h"
#include "combat/QuadRocket.h"
#include "combat/Shotgun.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/GameLayers.h"
#include "kit/ModelKit.h"
#include "kit/ModelMaterials.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr Color FLAME_COLOR = Color::Hex(0xFF8A1F);
constexpr Color BEAM_COLOR = Color::Hex(0xFF2E4D);
constexpr const char* BEAM_MATERIAL = "Shot/LaserBeam";

// The effect becomes a child of `parent` and follows it. `most` caps the live particles; the
// flame's 80 a second living 0.35 s come to about 28, below its cap of 40.
engine::ParticleEffect* Glow(GameObject& parent, const char* name, const Color& color, float rate, float life,
                             float speed, float size, int most) {
    GameObject* o = GameObject::Create(name, &parent.GetTransform());
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    p->loop = true;
    p->emissionRate = rate;
    p->startLifetime = life;
    p->startSpeed = speed;
    p->startSize = size;
    p->startColor = color;
    p->maxParticles = most;
    p->Stop(true, true);  // made on an active gun it started on creation; it waits for its weapon
    return p;
}

// A kinematic trigger on layer "Projectiles", so that it meets enemies only.
template <typename C>
C* Volume(GameObject& o) {
    GameLayers::ApplyCollisionMatrix();
    o.SetLayer(GameLayers::PROJECTILES);
    o.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* c = o.AddComponent<C>();
    c->SetIsTrigger(true);
    return c;
}

// The volume sits on the gun object itself, so the gun moves to the projectile layer too; the
// laser puts its volume on a child instead.
Weapon* AddFlamethrower(GameObject& gun, const WeaponLocalData& record, Health* owner, float muzzleAt) {
    auto* flame = gun.AddComponent<Flamethrower>();
    flame->player = owner;
    // The volume reaches as far as the weapon aims, from the muzzle on.
    const float length = std::max(record.fireRange - muzzleAt, 0.5f);
    // A range of 1 with the muzzle at 0.8 would leave only 0.2, so the minimum length of 0.5
    // applies.
    auto* box = Volume<engine::BoxCollider>(gun);
    box->SetSize({WeaponPrefab::FLAME_WIDTH, 1.0f, length});
    // The centre lies half a length past the muzzle: range 6 and muzzle 1 give length 5 and centre
    // 3.5, covering 1 to 6.
    box->SetCenter({0.0f, 0.0f, muzzleAt + length * 0.5f});
    engine::ParticleEffect* fire = Glow(gun, "Flame", FLAME_COLOR, 80.0f, 0.35f, 2.5f, 0.4f, 40);
    fire->GetTransform().SetLocalPosition({0.0f, 0.0f, muzzleAt + length * 0.4f});
    // Core hangs under Flame, so the weapon keeps a reference to the outer effect alone.
    Glow(fire->GetGameObject(), "Core", Color::Hex(0xFFE066), 40.0f, 0.2f, 1.2f, 0.18f, 16);
    flame->flame = fire;
    return flame;
}

std::string BeamMaterial() {
    // Looked up first, so a second laser gun reuses a material already defined under this name.
    if (ModelMaterials::Get().Find(BEAM_MATERIAL)) return BEAM_MATERIAL;
    engine::Material m;
    m.name = BEAM_MATERIAL;
    m.color = BEAM_COLOR;
    m.emission = BEAM_COLOR;
    return ModelKit::DefineMaterial(m);
}

Weapon* AddLaserGun(GameObject& gun, Health* owner) {
    auto* laserGun = gun.AddComponent<LaserGun>();
    // The beam gets its own object, which carries the volume and the glows and doubles as
    // hitEffect, so moving it moves them together.
    GameObject* end = GameObject::Create("Beam", &gun.GetTransform());
    auto* beam = end->AddComponent<Laser>();
    beam->weapon = laserGun;
    beam->player = owner;
    beam->hitEffect = end;
    auto* sphere = Volume<engine::SphereCollider>(*end);
    sphere->SetRadius(WeaponPrefab::BEAM_END_RADIUS);
    beam->volume = sphere;
    auto* line = end->AddComponent<engine::LineRenderer>();
    line->startWidth = 0.16f;
    line->endWidth = 0.1f;
    line->SetColor(BEAM_COLOR);
    line->material = BeamMaterial();
    beam->laserLine = line;
    beam->effects = {Glow(*end, "EndGlow", BEAM_COLOR, 30.0f, 0.25f, 0.3f, 0.35f, 12),
                     Glow(*end, "Sparks", Color::Hex(0xFFD1DC), 25.0f, 0.3f, 2.0f, 0.07f, 12)};
    // Closes the loop: the beam already points back to its gun through `weapon`.
    laserGun->laserLine = beam;
    return laserGun;
}

}  // namespace

// `owner` reaches only the flamethrower and the laser gun, `muzzleAt` only the flamethrower. An id
// without a case becomes a plain Weapon.
Weapon* WeaponPrefab::AddWeapon(GameObject& gun, const WeaponLocalData& record, Health* owner, float muzzleAt) {
    Weapon* weapon = nullptr;
    switch (static_cast<WeaponID>(record.id)) {
        case WeaponID::Shotgun: {
            auto* s = gun.AddComponent<Shotgun>();
            // Shotgun adds offset.y to the target's height itself, so AIM_HEIGHT brings its
            // pellets to the same height as a plain weapon's shots.
            s->offset = {SHOTGUN_REACH, Weapon::AIM_HEIGHT};
            s->betweenAngle = SHOTGUN_SPREAD;
            weapon = s;
            break;
        }
        case WeaponID::DesertEagle: {
            auto* d = gun.AddComponent<DesertEagle>();
            d->offset = EAGLE_REACH;
            weapon = d;
            break;
        }
        case WeaponID::QuadRocket: {
            auto* q = gun.AddComponent<QuadRocket>();
            q->bulletPerShoot = QUAD_ROCKETS;
            q->offset = QUAD_SPREAD;
            weapon = q;
            break;
        }
        case WeaponID::Flamethrower: weapon = AddFlamethrower(gun, record, owner, muzzleAt); break;
        case WeaponID::LaserGun: weapon = AddLaserGun(gun, owner); break;
        default: weapon = gun.AddComponent<Weapon>(); break;
    }
    // Assigned after the switch so that every kind gets it; an Awake that runs during AddComponent
    // still sees the default record.
    weapon->weaponLocalData = record;
    weapon->projectileTemplate = ProjectilePrefab::ForWeapon(static_cast<WeaponID>(record.id));
    return weapon;
}

void WeaponPrefab::AddMuzzleAndReport(engine::GameObject& gun, Weapon& weapon, float length, const char* clip) {
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &gun.GetTransform());
    muzzle->GetTransform().SetLocalPosition({0, 0, length});
    weapon.projectileSpawnPoint = &muzzle->GetTransform();

    auto* report = gun.AddComponent<engine::AudioSource>();
    report->playOnAwake = false;
    report->SetClip(engine::Engine::Current().GetSubsystem<engine::AudioSystem>().Clips().Find(clip));
    // The listener holds a Ref and asks it at each shot, so a source that is gone is skipped
    // instead of used.
    const engine::Ref<engine::AudioSource> reportRef(report);
    weapon.onFireEvent.AddPersistentListener(
        engine::Delegate<void(Weapon&)>::Owned(report->GetInstanceId(), [reportRef](Weapon&) {
            if (engine::AudioSource* s = reportRef.Get()) s->PlayOneShot(s->Clip());
        }));
}

// Goes through the AudioManager, unlike the report above, which plays a source on the gun. A
// shotgun raises onFireEvent once per shot, so a whole fan of pellets makes one sound.
void WeaponPrefab::AddShotSound(engine::GameObject& gun, Weapon& weapon, AudioType type) {
    auto* sfx = gun.AddComponent<SFXShortcut>();
    sfx->audioType = type;
    const engine::Ref<SFXShortcut> sfxRef(sfx);
    weapon.onFireEvent.AddPersistentListener(engine::Delegate<void(Weapon&)>::Owned(sfx->GetInstanceId(), [sfxRef](Weapon&) {
        if (SFXShortcut* s = sfxRef.Get()) s->Play();
    }));
}

// Kinds without an entry here, such as LaserGun or DesertEagle, give None.
AudioType WeaponPrefab::ShotSoundOf(WeaponID id) {
    switch (id) {
        case WeaponID::Rifle: return AudioType::Rifle;
        case WeaponID::Shotgun: return AudioType::Shotgun;
        case WeaponID::Uzi: return AudioType::Uzi;
        case WeaponID::Rocket: return AudioType::Rocket;
        case WeaponID::QuadRocket: return AudioType::QuadRocket;
        default: return AudioType::None;
    }
}
