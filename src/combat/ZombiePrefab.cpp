/*
 * Turns the loaded ZombieData records into zombie prefabs. ForDesignData takes each record's kind
 * from its position, Make binds kind and record into a closure, and Build runs that closure's work
 * on a root object. LookOf supplies the proportions from which the body, agent, collider, shadow
 * and health bar height are scaled, so they change together. The parts then meet through the
 * Health's events: damage makes the limbs flinch, death swaps in the ragdoll, and switching on
 * brings the model back. One animator controller serves all the prefabs.
 */
#include "combat/ZombiePrefab.h"

#include <string>

#include "combat/DealAreaDamage.h"
#include "combat/DealDamageSingleTarget.h"
#include "combat/DeathRagdoll.h"
#include "combat/ExplosiveZombie.h"
#include "combat/Health.h"
#include "combat/HealthBarPrefab.h"
#include "combat/HitEffect.h"
#include "combat/ZombieAnimEvent.h"
#include "combat/ZombieLimbs.h"
#include "data/ZombieData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/base/Log.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GameLayers.h"
#include "kit/ModelKit.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

constexpr float BODY_HEIGHT = 1.8f;  // of a humanoid at height 1
constexpr const char* EXPLODER_MATERIAL = "Zombie/Exploder";

struct KindLook {
    ModelKit::HumanoidLook humanoid;
    // Exactly 1 means an unswollen body, which gets neither the glow material nor the throb.
    float bodyWidth = 1.0f;  // swelling of the torso
};

// Starts from the common zombie look, which the walker keeps; the other kinds override only what
// differs.
KindLook LookOf(ZombieKind kind) {
    KindLook look;
    look.humanoid = ModelKit::ZombieLook();
    switch (kind) {
        case ZombieKind::Walker: break;
        case ZombieKind::Runner:
            look.humanoid.skin = Color::Hex(0xA98BC4);
            // The arms have a colour of their own and would otherwise keep the one from
            // ZombieLook.
            look.humanoid.arms = look.humanoid.skin;
            look.humanoid.shirt = Color::Hex(0x8E2C2C);
            look.humanoid.height = 0.8f;
            look.humanoid.leanDegrees = 30.0f;
            break;
        case ZombieKind::Exploder:
            look.humanoid.skin = Color::Hex(0xC9B458);
            look.humanoid.arms = look.humanoid.skin;
            look.humanoid.shirt = Color::Hex(0xFF7A1A);
            look.humanoid.height = 1.2f;
            look.humanoid.leanDegrees = 8.0f;
            look.bodyWidth = 1.7f;
            break;
    }
    return look;
}

// The exploder's torso glows: a material of its own with an emission.
void Swell(const ModelKit::Humanoid& body, float width) {
    Transform* torso = body.torso;
    Transform* mesh = torso ? torso->Find(ModelKit::BODY) : nullptr;
    if (!mesh) return;
    const glm::vec3 s = mesh->LocalScale();
    // Depth grows 1.4 times more than width: at width 1.7, x is scaled by 1.7 and z by 2.38, while
    // the height stays.
    mesh->SetLocalScale({s.x * width, s.y, s.z * width * 1.4f});
    engine::Material glow;
    glow.name = EXPLODER_MATERIAL;
    glow.color = Color::Hex(0xFF7A1A);
    glow.emission = Color(0.55f, 0.22f, 0.0f, 0.0f);
    // Must come before SetMaterial asks for the name. The model and the ragdoll both pass through
    // here, so the same definition is made twice per exploder.
    ModelKit::DefineMaterial(glow);
    if (auto* r = mesh->GetGameObject().GetComponent<engine::MeshRenderer>()) r->SetMaterial(EXPLODER_MATERIAL);
}

ModelKit::Humanoid BuildBody(const char* name, Transform& root, const KindLook& look) {
    ModelKit::Humanoid body = ModelKit::MakeHumanoid(name, &root, look.humanoid);
    if (look.bodyWidth != 1.0f) Swell(body, look.bodyWidth);
    return body;
}

engine::ParticleEffect* BuildExplosion(Transform& root, float height) {
    GameObject* o = GameObject::Create("Explosion", &root);
    o->GetTransform().SetLocalPosition({0.0f, height * 0.5f, 0.0f});
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.2f;
    p->emissionRate = 0.0f;
    // With an emission rate of 0 this single burst is the whole effect; maxParticles has to be at
    // least as large, or part of it would be cut.
    p->bursts.push_back({0.0f, 48});
    p->startLifetime = 0.6f;
    // Distance over lifetime, so an unslowed particle reaches the blast radius just as it dies: a
    // radius of 3 would give 5 units a second.
    p->startSpeed = ZombiePrefab::BLAST_RADIUS / 0.6f;
    p->startSize = 0.45f;
    p->startColor = Color::Hex(0xFF8A1A);
    p->maxParticles = 48;
    return p;
}

// The body is left where it fell and topples backwards, as no physics pulls it down.
void BuildRagdoll(GameObject& root, Health& health, const ModelKit::Humanoid& model, const KindLook& look) {
    ModelKit::Humanoid copy = BuildBody("Ragdoll", root.GetTransform(), look);
    // Hidden from the start, or two bodies would stand in the same place.
    copy.root->SetActive(false);
    auto* ragdoll = root.AddComponent<DeathRagdoll>();
    ragdoll->original = model.root;
    ragdoll->ragdoll = copy.root;
    ragdoll->canActiveMultipleTimes = true;  // pooled: every life ends in it
    // The listeners capture this Ref and not the raw pointer, so a call that comes after the
    // ragdoll is gone does nothing.
    Ref<DeathRagdoll> r(ragdoll);
    health.onDeath.AddPersistentListener(engine::Delegate<void(Health&)>::Owned(ragdoll->GetInstanceId(), [r](Health&) {
        if (DeathRagdoll* d = r.Get()) d->ActiveRagdoll("killed");
    }));
    // Undoes the swap for the next life, or a zombie taken from the pool would come back as a
    // corpse.
    health.onSwitchOn.AddPersistentListener(engine::Delegate<void()>::Owned(ragdoll->GetInstanceId(), [r] {
        if (DeathRagdoll* d = r.Get()) d->ActiveOriginal();
    }));
    Ref<GameObject> body(copy.root);
    ragdoll->onActiveRagdoll.AddPersistentListener(engine::Delegate<void()>::Owned(copy.root->GetInstanceId(), [body] {
        GameObject* b = body.Get();
        if (!b) return;
        Transform& t = b->GetTransform();
        // Multiplying on the right turns the body about its own x axis, so it falls backwards
        // whichever way it was facing.
        engine::DoRotateQuaternion(t, t.Rotation() * Transform::Euler({-80.0f, 0.0f, 0.0f}),
                                   ZombiePrefab::RAGDOLL_FALL_SECONDS)
            .SetEase(engine::Ease::InQuad);
        // Then it sinks through the floor, so the corpse fades from view before it is hidden;
        // real time like the hiding, or the end-of-level slow motion would leave it half sunk.
        engine::DoMoveY(t, t.Position().y - ZombiePrefab::RAGDOLL_SINK_DEPTH, ZombiePrefab::RAGDOLL_SINK_SECONDS)
            .SetDelay(ZombiePrefab::RAGDOLL_FALL_SECONDS + 0.2f)
            .SetEase(engine::Ease::InQuad)
            .SetUpdate(true);
    }));
}

void Build(GameObject& root, ZombieKind kind, const Ref<ZombieData>& data) {
    const KindLook look = LookOf(kind);
    // A walker keeps 1.8, a runner gets 1.44 and an exploder 2.16.
    const float height = BODY_HEIGHT * look.humanoid.height;
    root.SetLayer(GameLayers::ENEMIES);
    Transform& t = root.GetTransform();

    // The zombie first: its creation sets the Health's maximum before the Health wakes.
    Zombie* zombie = kind == ZombieKind::Exploder ? root.AddComponent<ExplosiveZombie>() : root.AddComponent<Zombie>();
    zombie->zombieData = data;
    auto* health = root.AddComponent<Health>();
    // A first value from the first environment; InitData replaces it with the entry for the
    // current map. An empty list leaves the Health's own default.
    if (const ZombieData* d = data.Get(); d && !d->health.empty()) health->maximumHealth = d->health.front();
    health->resetHealthOnEnable = true;
    health->delayBeforeDestruction = ZombiePrefab::DELAY_BEFORE_DESTRUCTION;
    zombie->health = health;
    // One dealer per zombie, as Zombie::Init keeps the first IDealDamage it meets on the object.
    if (kind == ZombieKind::Exploder) root.AddComponent<DealAreaDamage>()->radius = ZombiePrefab::BLAST_RADIUS;
    else root.AddComponent<DealDamageSingleTarget>();

    auto* agent = root.AddComponent<engine::NavAgent>();
    agent->SetRadius(ZombiePrefab::AGENT_RADIUS * look.humanoid.height);
    agent->SetHeight(height);
    agent->SetAcceleration(12.0f);
    agent->SetAngularSpeed(360.0f);
    zombie->agent = agent;

    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    // The collider widens with the swelling but the agent's radius does not: an exploder's is
    // scaled by 2.04 here and by 1.2 there, so it is hit on its bulk yet finds its way as a
    // slimmer body.
    capsule->SetRadius(ZombiePrefab::COLLIDER_RADIUS * look.bodyWidth * look.humanoid.height);
    capsule->SetHeight(height);
    // Half the height up, which puts the capsule's lower end at the root's feet.
    capsule->SetCenter({0.0f, height * 0.5f, 0.0f});
    // Kinematic, so forces and gravity do not move the zombie; its agent does.
    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    auto* anim = root.AddComponent<engine::Animator>();
    anim->SetController(ZombiePrefab::Controller());
    zombie->anim = anim;
    // Zombie::InitEvent binds AttackDoor to this relay, so without it the attack would play and
    // the barrier take no damage.
    zombie->animEvent = root.AddComponent<ZombieAnimEvent>();

    ModelKit::Humanoid model = BuildBody("Model", t, look);
    ModelKit::MakeBlobShadow("Shadow", &t, 0.9f * look.bodyWidth * look.humanoid.height);
    auto* limbs = root.AddComponent<ZombieLimbs>();
    limbs->anim = anim;
    limbs->agent = agent;
    limbs->legLeft = model.legLeft;
    limbs->legRight = model.legRight;
    limbs->armLeft = model.armLeft;
    limbs->armRight = model.armRight;
    // The same constant places the DoAttack event in the controller, so the arms come down as the
    // blow lands.
    limbs->hitTime = ZombiePrefab::HIT_FRAME;
    // Scaled with the body so that small legs step faster: 1.08 for a walker, 0.864 for a runner.
    limbs->stride = height * 0.6f;
    limbs->torso = model.torso;
    if (look.bodyWidth != 1.0f && model.torso) limbs->swollen = model.torso->Find(ModelKit::BODY);
    engine::Ref<ZombieLimbs> flincher(limbs);
    health->onSufferDamage.AddPersistentListener(
        engine::Delegate<void(Health&, int32_t)>::Owned(limbs->GetInstanceId(), [flincher](Health&, int32_t) {
            if (ZombieLimbs* l = flincher.Get()) l->Flinch();
        }));
    BuildRagdoll(root, *health, model, look);

    // The cast holds because the same test of the kind created an ExplosiveZombie above.
    if (kind == ZombieKind::Exploder)
        static_cast<ExplosiveZombie*>(zombie)->explosiveParticle = BuildExplosion(t, height);
    HealthBarPrefab::Attach(t, {0.0f, height + ZombiePrefab::BAR_CLEARANCE, 0.0f}, ZombiePrefab::BAR_SIZE,
                            ZombiePrefab::BAR_COLOR);
    auto* flash = root.AddComponent<HitEffect>();
    std::vector<engine::MeshRenderer*> body;
    // Searches below the model only, so the ragdoll, the shadow and the health bar stay out of the
    // flash.
    model.root->GetComponentsInChildren(body, true);
    for (engine::MeshRenderer* r : body) flash->preRends.emplace_back(r);
    flash->sufferDamageGO = &root;
    flash->duration = ZombiePrefab::FLASH_SECONDS;
    flash->intensity = ZombiePrefab::FLASH_INTENSITY;
}

}  // namespace

// Built on the first call and shared from then on, so a change made to the returned controller
// would reach every zombie using it.
std::shared_ptr<engine::AnimatorController> ZombiePrefab::Controller() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Zombie");
        // Zombie hashes these same five names for SetTrigger; a rename has to be made in both
        // places.
        for (const char* trigger : {"Attack", "Move", "PlayerDeath", "PlayerRevive", "Dead"}) c->AddTrigger(trigger);
        engine::AnimatorLayerDesc& base = c->AddLayer("Base");
        base.AddState(WALK_STATE, 1.0f).SetLoop(true);
        // ZombieLimbs recognises the attack and cheer states by the hashes of "Attack" and
        // "Cheer"; under other names the arms would just sway as in walking.
        base.AddState(ATTACK_STATE, ATTACK_SECONDS).AddEvent(HIT_FRAME, "DoAttack");
        base.AddState(CHEER_STATE, 1.0f).SetLoop(true);
        base.AddState(DEAD_STATE, 1.0f);
        base.AddTransition(WALK_STATE, ATTACK_STATE).If("Attack");
        // Needs no trigger: the state leaves when its time has run out, and the next "Attack" can
        // then start from walking.
        base.AddTransition(ATTACK_STATE, WALK_STATE).ExitTime(1.0f);
        // "Dead" is tried last: a revival sets "PlayerRevive" and then kills, and the revival's
        // trigger must be spent before the zombie lies down, or it would stand up again.
        base.AddAnyStateTransition(WALK_STATE).If("Move").ToSelf();
        base.AddAnyStateTransition(WALK_STATE).If("PlayerRevive").ToSelf();
        base.AddAnyStateTransition(CHEER_STATE).If("PlayerDeath");
        base.AddAnyStateTransition(DEAD_STATE).If("Dead");
        return c;
    }();
    return controller;
}

engine::Prefab ZombiePrefab::Make(ZombieKind kind, ZombieData& data) {
    // The closure outlives this call, so it holds a Ref, and Build checks that the record is still
    // there before reading it.
    Ref<ZombieData> record(&data);
    static const char* const NAMES[] = {"Zombie Walker", "Zombie Runner", "Zombie Exploder"};
    const auto index = static_cast<size_t>(kind);
    // The literal 3 must follow the length of NAMES; a kind past it gets the plain name.
    return engine::Prefab{index < 3 ? NAMES[index] : "Zombie",
                          [kind, record](GameObject& root) { Build(root, kind, record); }};
}

void ZombiePrefab::ForDesignData(std::vector<engine::Prefab>& out) {
    std::vector<ZombieData*> records;
    // The order found here decides the bodies: record 0 becomes the walker, 1 the runner and 2 the
    // exploder, so reordering the records changes which statistics each body carries.
    engine::Engine::Current().GetSubsystem<engine::AssetRegistry>().FindAll(records);
    for (size_t i = 0; i < records.size(); ++i) {
        ZombieKind kind = ZombieKind::Walker;
        if (i < static_cast<size_t>(ZOMBIE_KIND_COUNT)) {
            kind = static_cast<ZombieKind>(i);
        } else {
            engine::Log::Error("ZombiePrefab: ZombieData \"" + records[i]->zombieName + "\" is kind " +
                               std::to_string(i) + ", past the " + std::to_string(ZOMBIE_KIND_COUNT) +
                               " kinds that have a body; it is built as a walker");
        }
        // Also reached after the error, so a fourth record still adds a prefab and an `out` that
        // began empty keeps the same indices as the records.
        out.push_back(Make(kind, *records[i]));
    }
}
