/*
 * Checks what a hit does besides taking hit points: the knock-back step, the bar over a zombie,
 * the flash on its renderers, and the player's hit layer and sound. The tests build their holders
 * on CombatWorld, wire a feedback component by hand and hit the Health it serves. Frames then
 * advance with Step or StepSeconds, and the results are read from transforms, sprites, property
 * blocks or the animator. The two effect objects stay inactive until their fields are set, so
 * activation finds them wired.
 */
#include <cmath>

#include "CombatWorld.h"
#include "combat/DealDamageKnockBack.h"
#include "combat/HealthBar.h"
#include "combat/HitEffect.h"
#include "combat/PlayerController.h"
#include "combat/PlayerHitEffect.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class HitFeedbackTest : public CombatWorld {
protected:
    // Returns the Health rather than the object, since the tests hit and read that; GetGameObject
    // leads back to the object.
    Health* Holder(const char* name, int32_t hp, glm::vec3 at = {}) {
        Health* h = Enemy(at, hp)->GetComponent<Health>();
        h->GetGameObject().SetName(name);
        return h;
    }
};

}  // namespace

TEST_F(HitFeedbackTest, KnockBackPushesAwayFromThePlayerByABoundedStep) {
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<PlayerController>();
    Health* zombie = Holder("zombie", 10, {3, 0, 4});
    auto* dealer = GameObject::Create("shovel")->AddComponent<DealDamageKnockBack>();
    // Force 100 is cut to 5 units per second, which is 5 / 60 = 0.083 in one frame; force 0.02 is
    // under that bound and comes through whole.
    const struct {
        float force;
        float expectedStep;
    } cases[] = {{100.0f, 5.0f / 60.0f}, {0.02f, 0.02f}};
    for (const auto& c : cases) {
        dealer->forceMagnitude = c.force;
        Step();  // a frame of 1/60 s
        const glm::vec3 before = zombie->GetTransform().Position();
        dealer->DealDamage(*zombie, 1);
        const glm::vec3 moved = zombie->GetTransform().Position() - before;
        EXPECT_NEAR(glm::length(moved), c.expectedStep, 1e-5f) << c.force;
        // The player is at the origin and the zombie at (3, 0, 4), 5 away, so straight away is
        // (3/5, 0, 4/5). The first push stays on that line, so the same direction holds for the
        // second case.
        EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::vec3(0.6f, 0, 0.8f)), 1.0f, 1e-5f) << "straight away";
    }
    EXPECT_EQ(zombie->currentHealth, 8);

    Log::Capture log;
    dealer->DealDamage(*zombie, 5, 1.0f);
    EXPECT_EQ(zombie->currentHealth, 8) << "the protected form deals nothing";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not supported"));
}

TEST_F(HitFeedbackTest, AWorldBarShowsOnTheFirstHitTweensItsWidthAndResetsWhenItsHolderGoes) {
    Health* zombie = Holder("zombie", 4);
    GameObject* barObject = GameObject::Create("HealthBar", &zombie->GetTransform());
    barObject->SetActive(false);  // hidden until the first hit
    GameObject* fillObject = GameObject::Create("Fill", &barObject->GetTransform());
    // At width 1.2 the left edge lies at 0.1 - 0.6 = -0.5; at width 0.9 the centre has to move to
    // -0.05 to keep it there.
    fillObject->GetTransform().SetLocalPosition({0.1f, 0, 0});
    auto* fill = fillObject->AddComponent<SpriteRenderer>();
    fill->drawMode = SpriteDrawMode::Sliced;
    fill->size = {1.2f, 0.1f};
    auto* bar = barObject->AddComponent<HealthBar>();
    bar->healthBarFill = fill;
    bar->duration = 0.5f;
    zombie->Awake();  // finds the bar it was given after it woke
    EXPECT_FLOAT_EQ(bar->length, 1.2f);
    EXPECT_FLOAT_EQ(bar->sizeY, 0.1f);

    zombie->SufferDamage(1, 0.0f);
    EXPECT_TRUE(barObject->ActiveSelf());
    EXPECT_TRUE(bar->isShowing);
    StepSeconds(0.25f);
    EXPECT_GT(fill->size.x, 0.9f);
    EXPECT_LT(fill->size.x, 1.2f) << "on its way";
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fill->size.x, 0.9f) << "exactly 3 / 4 of the length at the end";
    EXPECT_FLOAT_EQ(fill->size.y, 0.1f);
    EXPECT_NEAR(fill->GetTransform().LocalPosition().x - fill->size.x * 0.5f, 0.1f - 0.6f, 1e-5f) << "left edge kept";

    // No frame is stepped from here on, so the reset and the hiding have to happen inside the
    // SetActive calls.
    zombie->GetGameObject().SetActive(false);  // back to its pool
    EXPECT_FALSE(bar->isShowing);
    EXPECT_FLOAT_EQ(fill->size.x, 1.2f);
    zombie->GetGameObject().SetActive(true);
    EXPECT_FALSE(barObject->ActiveSelf()) << "hidden until its next first hit";
    zombie->SufferDamage(2, 0.0f);
    EXPECT_TRUE(barObject->ActiveSelf());
}

TEST_F(HitFeedbackTest, AHitFlashesLuminFromTheIntensityDownWithAQuadraticEaseOut) {
    Health* zombie = Holder("zombie", 10);
    GameObject* body = GameObject::Create("Body", &zombie->GetTransform());
    auto* rend = body->AddComponent<MeshRenderer>();
    GameObject* off = GameObject::Create("Hat", &zombie->GetTransform());
    auto* offRend = off->AddComponent<MeshRenderer>();
    off->SetActive(false);
    GameObject* fx = GameObject::Create("Flash");
    fx->SetActive(false);
    auto* flash = fx->AddComponent<HitEffect>();
    flash->preRends = {rend, offRend};
    flash->sufferDamageGO = &zombie->GetGameObject();
    flash->duration = 0.5f;
    flash->intensity = 2.0f;
    fx->SetActive(true);

    // The flash's own block is filled before _Tint is put on the renderer, so it holds a stale
    // copy. The _Tint check below fails if the flash writes that copy back instead of starting
    // from the renderer's current block.
    rend->GetPropertyBlock(flash->block);
    MaterialPropertyBlock keep;
    keep.SetFloat("_Tint", 0.5f);
    rend->SetPropertyBlock(keep);
    zombie->SufferDamage(1, 0.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(rend->PropertyBlock().GetFloat(HitEffect::LUMIN), 2.0f * 0.25f, 0.05f)
        << "intensity x (1 - u)^2 at u = 0.5";
    EXPECT_FLOAT_EQ(rend->PropertyBlock().GetFloat("_Tint"), 0.5f) << "the block's other values stay";
    StepSeconds(0.3f);
    // The fallback of -1 tells a stored 0 from a value that is absent.
    EXPECT_FLOAT_EQ(rend->PropertyBlock().GetFloat(HitEffect::LUMIN, -1.0f), 0.0f);
    EXPECT_FALSE(offRend->PropertyBlock().Has(HitEffect::LUMIN)) << "a hidden renderer does not flash";
}

TEST_F(HitFeedbackTest, ThePlayersHitLayerShowsForTheProtectionWindowAndTheSoundOnlyForSurvivedHits) {
    Health* player = Holder("Player", 3);
    player->invincibilityDur = 1.0f;
    GameObject* model = GameObject::Create("Model", &player->GetTransform());
    auto* anim = model->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>("p");
    controller->AddLayer("Base").AddState("Idle", 1.0f);
    controller->AddLayer("Hit", 0.0f).AddState("Hit", 1.0f);
    anim->SetController(controller);
    auto* rend = model->AddComponent<MeshRenderer>();
    GameObject* fx = GameObject::Create("HitFx");
    fx->SetActive(false);
    auto* sound = fx->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    // SetClip takes a raw pointer, so this owner has to stay in scope while the source plays.
    auto clip = AudioClip::Create("hit", std::vector<float>(44100, 0.1f), 44100);
    sound->SetClip(clip.get());
    auto* effect = fx->AddComponent<PlayerHitEffect>();
    effect->preRends = {rend};
    effect->player = player;
    effect->anim = anim;
    effect->audioSource = sound;
    fx->SetActive(true);

    player->SufferDamage(1, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
    EXPECT_TRUE(sound->IsPlaying());
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
    // One frame + 0.9 s was still inside the 1 s window; this brings the total to about 1.12 s,
    // past it.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f) << "for invincibilityDur";

    // Silences the first hit's sound, so that IsPlaying below can only report a new start.
    sound->Stop();
    player->revivable = true;  // as the player's death handler makes it
    player->SufferDamage(5, 0.0f);
    Step();
    EXPECT_FALSE(sound->IsPlaying()) << "a lethal hit: no blink, no sound";
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
    player->Revive(0.0f);
    Step();
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f) << "a revival blinks";
    EXPECT_FALSE(sound->IsPlaying()) << "without the sound";
}
