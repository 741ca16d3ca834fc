/*
 * Builds the shot prefabs from a table of constant looks. ForWeapon picks a kind by weapon id,
 * Make wraps its look in a prefab, and Build assembles the object: trigger and kinematic body,
 * Projectile, path, damage dealer, glowing model, trail, impact and optional sound. Build hands
 * the model and effects to Projectile, which switches and plays them during the flight. A new kind
 * for a gun needs a ShotLook, a factory method and a case in ForWeapon.
 */
#include "combat/ProjectilePrefab.h"

#include <string>

#include "combat/DealAreaDamage.h"
#include "combat/DealDamageSingleTarget.h"
#include "combat/Projectile.h"
#include "combat/TrajectoryLinear.h"
#include "combat/TrajectoryParabola.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "gameplay/GameLayers.h"
#include "kit/ModelKit.h"
#include "kit/ModelMaterials.h"

namespace {

// Chooses the trajectory component in Build: Straight gets a TrajectoryLinear, the other two a
// TrajectoryParabola with different peak heights.
enum class Path : uint8_t { Straight, Lobbed, LowLob };

// One kind of shot as plain data. blastRadius also selects behaviour: above 0 the shot deals area
// damage and its impact particles are larger and faster, at 0 it hurts a single target. The path
// and pierce come last with defaults, so a plain straight shot leaves them out.
struct ShotLook {
    const char* name;
    float radius;        // of the trigger volume
    glm::vec3 bodySize;  // the glowing body, long along the flight
    const char* material;
    engine::Color glow;
    int impactBurst;
    const char* impactSound;  // none: the gun's report is enough
    float blastRadius;        // > 0: hurts every enemy this close to what it hits
    Path path = Path::Straight;
    bool pierce = false;  // flies on through what it hits
};

using engine::Color;
constexpr ShotLook TRACER{"Tracer", 0.12f, {0.07f, 0.07f, 0.5f}, "Shot/Tracer", Color::Hex(0xFFE27A), 8, nullptr, 0};
constexpr ShotLook SMALL_TRACER{
    "SmallTracer", 0.1f, {0.05f, 0.05f, 0.32f}, "Shot/SmallTracer", Color::Hex(0xFFF3B0), 5, nullptr, 0};
// The biggest of the looks, with a trigger of 0.22 and a burst of 28 particles.
constexpr ShotLook ROCKET{"Rocket",
                          0.22f,
                          {0.2f, 0.2f, 0.55f},
                          "Shot/Rocket",
                          Color::Hex(0xFF7A2F),
                          28,
                          "explosion",
                          ProjectilePrefab::ROCKET_BLAST_RADIUS,
                          Path::Lobbed};
// Scaled down from ROCKET: trigger 0.16 against 0.22, burst 16 against 28, blast 1.0 against 1.5.
constexpr ShotLook MINI_ROCKET{"MiniRocket",
                               0.16f,
                               {0.12f, 0.12f, 0.4f},
                               "Shot/MiniRocket",
                               Color::Hex(0xFF4FA3),
                               16,
                               "explosion",
                               ProjectilePrefab::MINI_ROCKET_BLAST_RADIUS,
                               Path::LowLob};
constexpr ShotLook PELLET{"Pellet", 0.1f, {0.08f, 0.08f, 0.12f}, "Shot/Pellet", Color::Hex(0xFFB347), 4, nullptr, 0};
// The one look that pierces. Its path is spelled out, though it is the default, because pierce
// follows it in the initializer.
constexpr ShotLook SLUG{"Slug",    0.14f, {0.1f, 0.1f, 0.7f}, "Shot/Slug", Color::Hex(0x9BE8FF), 10, nullptr, 0,
                        Path::Straight, true};
// Used by ForWeapon for ids without a case of their own.
constexpr ShotLook BASE{"Bullet", 0.12f, {0.1f, 0.1f, 0.28f}, "Shot/Bullet", Color::Hex(0xFFFFFF), 6, nullptr, 0};

// Effects made here do not start by themselves: Projectile::OnEnable plays the trail and Dispose
// the impact.
engine::ParticleEffect* Effect(engine::GameObject& parent, const char* name, const engine::Color& color) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent.GetTransform());
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    p->startColor = color;
    return p;
}

// A shot glows in its colour: lit from within, so it reads against any floor.
std::string GlowMaterial(const ShotLook& look) {
    // Shots of one kind share a material by name. Only the first build defines it, so a glow
    // changed later under the same name would not show.
    if (ModelMaterials::Get().Find(look.material)) return look.material;
    engine::Material m;
    m.name = look.material;
    m.color = look.glow;
    m.emission = look.glow;
    return ModelKit::DefineMaterial(m);
}

void Build(engine::GameObject& root, const ShotLook& look) {
    GameLayers::ApplyCollisionMatrix();
    root.SetLayer(GameLayers::PROJECTILES);
    // Kinematic, because the trajectory places the shot and physics forces must not push it off
    // its path.
    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* volume = root.AddComponent<engine::SphereCollider>();
    volume->SetRadius(look.radius);
    volume->SetIsTrigger(true);
    // Added before its path and dealer exist; Projectile::Init searches again for parts that were
    // not there at Awake.
    auto* projectile = root.AddComponent<Projectile>();
    projectile->dealDamageMultipleTimes = look.pierce;
    switch (look.path) {
        case Path::Straight: root.AddComponent<TrajectoryLinear>(); break;
        case Path::Lobbed: root.AddComponent<TrajectoryParabola>()->height = ProjectilePrefab::ROCKET_LOB; break;
        case Path::LowLob: root.AddComponent<TrajectoryParabola>()->height = ProjectilePrefab::MINI_ROCKET_LOB; break;
    }
    const bool area = look.blastRadius > 0.0f;
    if (area) root.AddComponent<DealAreaDamage>()->radius = look.blastRadius;
    else root.AddComponent<DealDamageSingleTarget>();

    engine::GameObject* body = engine::GameObject::Create("Model", &root.GetTransform());
    // The stretch sits on the child, so the trigger sphere on the root keeps the radius of the
    // look.
    body->GetTransform().SetLocalScale(look.bodySize);
    auto* r = body->AddComponent<engine::MeshRenderer>();
    r->mesh = ModelKit::MeshName(engine::BuiltinMesh::Sphere);
    r->SetMaterial(GlowMaterial(look));
    projectile->model = body;

    engine::ParticleEffect* trail = Effect(root, "Trail", look.glow.WithAlpha(0.7f));
    trail->loop = true;
    // At 40 particles a second living 0.15 s each, about 6 are alive at once, within the limit of
    // 12.
    trail->emissionRate = 40.0f;
    trail->startLifetime = 0.15f;
    trail->startSpeed = 0.2f;
    trail->startSize = look.bodySize.x;
    trail->maxParticles = 12;
    projectile->trailVFX = trail;

    engine::ParticleEffect* impact = Effect(root, "Impact", look.glow);
    impact->loop = false;
    impact->duration = 0.3f;
    // There is no steady emission: the impact is one burst at time 0, and maxParticles equals the
    // burst so that all of it fits.
    impact->emissionRate = 0.0f;
    impact->bursts.push_back({0.0f, look.impactBurst});
    impact->startLifetime = 0.3f;
    // A blast throws its particles wider: at a steady 4.0 for 0.3 s they travel about 1.2 units,
    // against 0.45 for a single-target hit.
    impact->startSpeed = area ? 4.0f : 1.5f;
    impact->startSize = area ? 0.3f : 0.08f;
    impact->maxParticles = look.impactBurst;
    projectile->impactVFX = impact;

    // Without a sound name hitVFX stays unset, and Dispose then plays no sound.
    if (look.impactSound) {
        auto* sound = root.AddComponent<engine::AudioSource>();
        sound->playOnAwake = false;
        sound->SetClip(engine::Engine::Current().GetSubsystem<engine::AudioSystem>().Clips().Find(look.impactSound));
        projectile->hitVFX = sound;
    }
}

engine::Prefab Make(const ShotLook& look) {
    // The builder keeps a reference to the look, which works only because the looks are constants
    // that live as long as the program. A ShotLook local to a function would be gone by the time
    // the prefab is built.
    return {look.name, [&look](engine::GameObject& root) { Build(root, look); }};
}

}  // namespace

engine::Prefab ProjectilePrefab::Tracer() { return Make(TRACER); }
engine::Prefab ProjectilePrefab::SmallTracer() { return Make(SMALL_TRACER); }
engine::Prefab ProjectilePrefab::Rocket() { return Make(ROCKET); }
engine::Prefab ProjectilePrefab::Base() { return Make(BASE); }
engine::Prefab ProjectilePrefab::MiniRocket() { return Make(MINI_ROCKET); }
engine::Prefab ProjectilePrefab::Pellet() { return Make(PELLET); }
engine::Prefab ProjectilePrefab::Slug() { return Make(SLUG); }

// An empty prefab means that the gun fires no projectile, so callers have to allow for it.
engine::Prefab ProjectilePrefab::ForWeapon(WeaponID id) {
    switch (id) {
        case WeaponID::Rifle: return Tracer();
        case WeaponID::Uzi: return SmallTracer();
        case WeaponID::Rocket: return Rocket();
        case WeaponID::Shotgun: return Pellet();
        case WeaponID::QuadRocket: return MiniRocket();
        case WeaponID::DesertEagle: return Slug();
        // The flame and the beam hurt directly.
        case WeaponID::Flamethrower:
        case WeaponID::LaserGun: return {};
        default: return Base();
    }
}
