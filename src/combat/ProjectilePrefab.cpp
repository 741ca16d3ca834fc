#include "combat/ProjectilePrefab.h"

#include <string>

#include "combat/DealAreaDamage.h"
#include "combat/DealDamageSingleTarget.h"
#include "combat/Projectile.h"
#include "combat/TrajectoryLinear.h"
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

struct ShotLook {
    const char* name;
    float radius;        // of the trigger volume
    glm::vec3 bodySize;  // the glowing body, long along the flight
    const char* material;
    engine::Color glow;
    int impactBurst;
    const char* impactSound;  // none: the gun's report is enough
    bool area;                // hurts every enemy around what it hits
};

constexpr ShotLook TRACER{"Tracer", 0.12f, {0.07f, 0.07f, 0.5f}, "Shot/Tracer", engine::Color::Hex(0xFFE27A), 8,
                          nullptr,  false};
constexpr ShotLook SMALL_TRACER{
    "SmallTracer", 0.1f, {0.05f, 0.05f, 0.32f}, "Shot/SmallTracer", engine::Color::Hex(0xFFF3B0), 5, nullptr, false};
constexpr ShotLook ROCKET{"Rocket",    0.22f, {0.2f, 0.2f, 0.55f}, "Shot/Rocket", engine::Color::Hex(0xFF7A2F), 28,
                          "explosion", true};
constexpr ShotLook BASE{"Bullet", 0.12f, {0.1f, 0.1f, 0.28f}, "Shot/Bullet", engine::Color::Hex(0xFFFFFF), 6,
                        nullptr,  false};

engine::ParticleEffect* Effect(engine::GameObject& parent, const char* name, const engine::Color& color) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent.GetTransform());
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    p->startColor = color;
    return p;
}

// A shot glows in its colour: lit from within, so it reads against any floor.
std::string GlowMaterial(const ShotLook& look) {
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
    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* volume = root.AddComponent<engine::SphereCollider>();
    volume->SetRadius(look.radius);
    volume->SetIsTrigger(true);
    auto* projectile = root.AddComponent<Projectile>();
    root.AddComponent<TrajectoryLinear>();
    if (look.area) root.AddComponent<DealAreaDamage>()->radius = ProjectilePrefab::ROCKET_BLAST_RADIUS;
    else root.AddComponent<DealDamageSingleTarget>();

    engine::GameObject* body = engine::GameObject::Create("Model", &root.GetTransform());
    body->GetTransform().SetLocalScale(look.bodySize);
    auto* r = body->AddComponent<engine::MeshRenderer>();
    r->mesh = ModelKit::MeshName(engine::BuiltinMesh::Sphere);
    r->SetMaterial(GlowMaterial(look));
    projectile->model = body;

    engine::ParticleEffect* trail = Effect(root, "Trail", look.glow.WithAlpha(0.7f));
    trail->loop = true;
    trail->emissionRate = 40.0f;
    trail->startLifetime = 0.15f;
    trail->startSpeed = 0.2f;
    trail->startSize = look.bodySize.x;
    trail->maxParticles = 12;
    projectile->trailVFX = trail;

    engine::ParticleEffect* impact = Effect(root, "Impact", look.glow);
    impact->loop = false;
    impact->duration = 0.3f;
    impact->emissionRate = 0.0f;
    impact->bursts.push_back({0.0f, look.impactBurst});
    impact->startLifetime = 0.3f;
    impact->startSpeed = look.area ? 4.0f : 1.5f;
    impact->startSize = look.area ? 0.3f : 0.08f;
    impact->maxParticles = look.impactBurst;
    projectile->impactVFX = impact;

    if (look.impactSound) {
        auto* sound = root.AddComponent<engine::AudioSource>();
        sound->playOnAwake = false;
        sound->SetClip(engine::Engine::Current().GetSubsystem<engine::AudioSystem>().Clips().Find(look.impactSound));
        projectile->hitVFX = sound;
    }
}

engine::Prefab Make(const ShotLook& look) {
    return {look.name, [&look](engine::GameObject& root) { Build(root, look); }};
}

}  // namespace

engine::Prefab ProjectilePrefab::Tracer() { return Make(TRACER); }
engine::Prefab ProjectilePrefab::SmallTracer() { return Make(SMALL_TRACER); }
engine::Prefab ProjectilePrefab::Rocket() { return Make(ROCKET); }
engine::Prefab ProjectilePrefab::Base() { return Make(BASE); }

engine::Prefab ProjectilePrefab::ForWeapon(WeaponID id) {
    switch (id) {
        case WeaponID::Rifle: return Tracer();
        case WeaponID::Uzi: return SmallTracer();
        case WeaponID::Rocket: return Rocket();
        default: return Base();
    }
}
