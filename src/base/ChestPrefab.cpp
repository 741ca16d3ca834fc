/*
 * Builds a whole chest on a given object: trigger, content, model, presentation and two screen
 * canvases. Attach adds the components and passes them to the helpers, which create the children
 * and store references to them in Chest, ChestAnim, ChestPose and CurrencyChest. Those references
 * are what the components work with once they start, so the wiring has to be complete by then. The
 * effects, the glow and the reward card are built switched off, for ChestAnim to show in turn. The
 * chest kind changes the content, the colours, the labels and what the reward card holds.
 */
#include "base/ChestPrefab.h"

#include <memory>
#include <string>

#include "base/Chest.h"
#include "base/ChestAnim.h"
#include "base/ChestAnimEvent.h"
#include "base/ChestPose.h"
#include "base/CurrencyChest.h"
#include "base/DroneChest.h"
#include "data/MapLayoutData.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/InterfaceKit.h"
#include "kit/ModelKit.h"
#include "kit/PopScale.h"

using engine::BuiltinMesh;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using Box = InterfaceKit::Box;

namespace {

// The lid sits on the body, so a closed chest stands 0.8 + 0.36 = 1.16 high.
constexpr float BODY_W = 1.5f, BODY_H = 0.8f, BODY_D = 1.0f, LID_H = 0.36f;

// The skeleton's animations and the end event of "open", shared by every chest.
std::shared_ptr<const engine::SkeletonData> ChestSkeleton() {
    // Built on the first call and then handed out as the same const data, so no chest can alter it
    // for the others.
    static const std::shared_ptr<const engine::SkeletonData> data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        d->name = "Chest";
        // The names have to be ChestAnim's constants: it queues animations by them and ChestPose
        // picks the pose by comparing with them.
        d->AddAnimation(ChestAnim::APPEAR, ChestPrefab::APPEAR_SECONDS);
        d->AddAnimation(ChestAnim::IDLE, 1.0f);
        // The event sits at the very end of the animation. ChestAnimEvent ignores any other name,
        // and the reward would then never show.
        d->AddAnimation(ChestAnim::OPEN, ChestPrefab::OPEN_SECONDS)
            .AddEvent(ChestPrefab::OPEN_SECONDS, std::string(ChestAnimEvent::EVENT_NAME));
        d->AddAnimation(ChestAnim::OPEN_IDLE, 1.5f);
        return d;
    }();
    return data;
}

engine::ParticleEffect* Burst(const std::string& name, Transform& parent, int count, float speed, const Color& color) {
    GameObject* o = GameObject::Create(name, &parent);
    o->GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    auto* p = o->AddComponent<engine::ParticleEffect>();
    // Stays silent until ChestAnim activates the object and calls Play.
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.2f;
    // With no steady emission, the single burst at time 0 is the whole effect, which is why
    // maxParticles can equal count.
    p->emissionRate = 0.0f;
    p->bursts.push_back({0.0f, count});
    p->startLifetime = 0.8f;
    p->startSpeed = speed;
    p->startSize = 0.18f;
    p->startColor = color;
    p->maxParticles = count;
    p->useUnscaledTime = true;  // the game is paused while it plays
    o->SetActive(false);
    return p;
}

// The component and its object are both left off, and ChestAnim::Show turns both on. The clip is
// given just a name and looping, so what the player notices is the object appearing.
engine::Animation* ShownClip(GameObject& o, const char* clip) {
    auto* a = o.AddComponent<engine::Animation>();
    engine::AnimationClip c;
    c.name = clip;
    c.wrapMode = engine::WrapMode::Loop;
    a->AddClip(c);
    a->clip = clip;
    a->useUnscaledTime = true;
    a->SetEnabled(false);
    o.SetActive(false);
    return a;
}

// The chest itself: a body that drops and rocks, and a lid hinged at its back edge.
void BuildModel(GameObject& root, ChestPose& pose, bool drone) {
    // The two kinds share one shape and differ in colours and in the mark on the lid.
    const Color shell = drone ? ChestPrefab::STEEL : ChestPrefab::WOOD;
    const Color band = drone ? ChestPrefab::BAND_STEEL : ChestPrefab::BAND_GOLD;
    GameObject* body = GameObject::Create("Model", &root.GetTransform());
    Transform& b = body->GetTransform();
    // Raised by half its height, so the box rests on the floor: centre at 0.4 for a height of 0.8.
    ModelKit::AddShape("Base", b, {0.0f, BODY_H * 0.5f, 0.0f}, {BODY_W, BODY_H, BODY_D}, shell);
    // One band on each side at x = -0.45 and 0.45. They are 0.02 larger than the body in height
    // and depth, so they stand 0.01 proud and their faces do not flicker against the shell.
    for (int side = -1; side <= 1; side += 2)
        ModelKit::AddShape(side < 0 ? "BandL" : "BandR", b, {0.45f * static_cast<float>(side), BODY_H * 0.5f, 0.0f},
                           {0.14f, BODY_H + 0.02f, BODY_D + 0.02f}, band);
    GameObject* lid = GameObject::Create("Lid", &b);
    // The lid's origin is its hinge, at the top back edge of the body, because ChestPose turns it
    // about x there. Its shapes are therefore shifted forward by half the depth to cover the body;
    // centred on the origin, they would hang off the back.
    lid->GetTransform().SetLocalPosition({0.0f, BODY_H, -BODY_D * 0.5f});
    Transform& l = lid->GetTransform();
    ModelKit::AddShape("Top", l, {0.0f, LID_H * 0.5f, BODY_D * 0.5f}, {BODY_W + 0.04f, LID_H, BODY_D + 0.04f}, shell);
    // A child of the lid, so it swings up with it. The lid's front is at 1.02 from the hinge and
    // the lock reaches 1.08, so it sticks out by 0.06.
    ModelKit::AddShape("Lock", l, {0.0f, 0.02f, BODY_D + 0.04f}, {0.24f, 0.26f, 0.08f}, band);
    if (drone) {
        // A glowing rotor mark on the lid tells the drone chest apart.
        ModelKit::AddShape("Emblem", l, {0.0f, LID_H + 0.01f, BODY_D * 0.5f}, {0.6f, 0.02f, 0.6f},
                           ChestPrefab::EMBLEM, BuiltinMesh::Cylinder);
        ModelKit::AddShape("Rotor", l, {0.0f, LID_H + 0.03f, BODY_D * 0.5f}, {0.8f, 0.02f, 0.1f}, shell);
    } else {
        ModelKit::AddShape("Coin", l, {0.0f, LID_H + 0.01f, BODY_D * 0.5f}, {0.4f, 0.02f, 0.4f}, ModelKit::GOLD,
                           BuiltinMesh::Cylinder);
    }
    // Hangs on the root, not the body, so it stays on the ground at full size while the body drops
    // and squashes.
    ModelKit::MakeBlobShadow("Shadow", &root.GetTransform(), 1.9f);
    pose.body = &b;
    pose.lid = &l;
}

// Over the HUD where the stands' buttons show: the chest's name and the open button.
void BuildPopUp(GameObject& root, Chest& chest, bool drone) {
    // A child of the chest, so it disappears with it when the reward is claimed.
    engine::Canvas* canvas = InterfaceKit::MakeScreenCanvas(ChestPrefab::POPUP, ChestPrefab::POPUP_SORTING,
                                                            &root.GetTransform());
    GameObject* group = InterfaceKit::MakeElement("Group", canvas->GetTransform(), Box::Fill());
    auto* pop = group->AddComponent<PopScale>();
    // The PopScale sits on the group, but the whole canvas is what Chest switches on and off,
    // through go.
    pop->go = &canvas->GetGameObject();
    InterfaceKit::LabelStyle title;
    title.size = 36;
    InterfaceKit::MakeLabel("Title", group->GetTransform(),
                            Box::At({0.5f, 0.0f}, {0.0f, ChestPrefab::POPUP_BOTTOM + 95.0f}, {400.0f, 50.0f}),
                            drone ? "DRONE CHEST" : "TREASURE CHEST", title);
    InterfaceKit::ButtonStyle style;
    style.color = ChestPrefab::OPEN_COLOR;
    style.label.size = 44;
    // The icon announces the video that OpenBtnCase asks for with this kind; a drone chest opens
    // without one.
    if (!drone) style.icon = InterfaceKit::ICON_VIDEO;
    InterfaceKit::ButtonParts button = InterfaceKit::MakeButton(
        ChestPrefab::OPEN_BUTTON, group->GetTransform(),
        Box::At({0.5f, 0.0f}, {0.0f, ChestPrefab::POPUP_BOTTOM}, {280.0f, 110.0f}), "OPEN", style);
    // Chest::Start hides the popup and hooks the button through these two, so they have to be
    // filled before it runs.
    chest.canvasPopUp = pop;
    chest.openBtn = button.button;
}

// A line of the reward card: an icon and its amount.
engine::Text* RewardLine(Transform& card, const char* name, float y, const char* icon, const Color& color) {
    // The name is a prefix for both elements: "Gold" gives "GoldIcon" and "GoldText".
    InterfaceKit::MakeImage(std::string(name) + "Icon", card, Box::At({0.5f, 0.5f}, {-60.0f, y}, {64.0f, 64.0f}), icon,
                            color);
    InterfaceKit::LabelStyle style;
    style.size = 48;
    style.alignment = engine::TextAnchor::MiddleLeft;
    return InterfaceKit::MakeLabel(std::string(name) + "Text", card, Box::At({0.5f, 0.5f}, {50.0f, y}, {160.0f, 64.0f}),
                                   "0", style);
}

// The presentation layer: a light dim (the chest stays in view), the reward card shown when the
// chest has burst open, and the claim button.
GameObject* BuildOverlay(GameObject& root, Chest& chest, ChestAnim& anim, CurrencyChest* currency) {
    // The overlay starts visible here and Chest::Start hides it; OpenBtnFunction brings it back.
    engine::Canvas* canvas = InterfaceKit::MakeScreenCanvas(ChestPrefab::OVERLAY, ChestPrefab::OVERLAY_SORTING,
                                                            &root.GetTransform());
    Transform& c = canvas->GetTransform();
    InterfaceKit::MakePanel("Dim", c, Box::Fill(), ChestPrefab::DIM);
    engine::Image* card = InterfaceKit::MakePanel("Reward", c, Box::At({0.5f, 0.5f}, {0.0f, -150.0f}, {380.0f, 240.0f}),
                                                  Color(0.1f, 0.12f, 0.18f, 0.9f), false);
    Transform& t = card->GetTransform();
    InterfaceKit::LabelStyle title;
    title.size = 40;
    title.color = ModelKit::GOLD;
    InterfaceKit::MakeLabel("Title", t, Box::At({0.5f, 1.0f}, {0.0f, -40.0f}, {360.0f, 50.0f}),
                            currency ? "YOU GOT" : "DRONE UNLOCKED!", title);
    // The currency pointer also tells the kind: null means a drone chest, which has no amounts to
    // show and gets a picture instead.
    if (currency) {
        currency->goldText = RewardLine(t, "Gold", 10.0f, InterfaceKit::ICON_COIN, ModelKit::GOLD);
        currency->diamondText = RewardLine(t, "Diamond", -70.0f, InterfaceKit::ICON_DIAMOND, ModelKit::DIAMOND);
    } else {
        // The drone seen from above: a body and four rotors.
        InterfaceKit::MakeImage("Drone", t, Box::At({0.5f, 0.5f}, {0.0f, -30.0f}, {70.0f, 70.0f}),
                                InterfaceKit::SPRITE_CIRCLE, ChestPrefab::STEEL);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the side and the high bit the row: 0 is (-55, -85), 1 is (55,
            // -85), 2 is (-55, 25) and 3 is (55, 25). The rows lie 55 below and above the body's
            // centre at -30.
            const float x = i % 2 ? 55.0f : -55.0f, y = i / 2 ? 25.0f : -85.0f;
            InterfaceKit::MakeImage("Rotor" + std::to_string(i), t, Box::At({0.5f, 0.5f}, {x, y}, {44.0f, 44.0f}),
                                    InterfaceKit::SPRITE_CIRCLE, ChestPrefab::EMBLEM);
        }
    }
    card->GetGameObject().AddComponent<PopScale>();  // pops in when the reward shows
    // Hides the card until ChestReward; the canvas around it can already be showing.
    anim.chestTypeAnim = ShownClip(card->GetGameObject(), "reward");
    InterfaceKit::ButtonStyle style;
    style.color = ChestPrefab::OPEN_COLOR;
    style.label.size = 44;
    // Placed on the canvas and not on the card, so it is there from the start of the presentation.
    // The player can claim before the card appears, which is why ChestAnim has to drop its waiting
    // calls when disabled.
    InterfaceKit::ButtonParts claim = InterfaceKit::MakeButton(
        ChestPrefab::CLAIM_BUTTON, c, Box::At({0.5f, 0.0f}, {0.0f, 150.0f}, {280.0f, 110.0f}), "CLAIM", style);
    chest.claimBtn = claim.button;
    return &canvas->GetGameObject();
}

}  // namespace

Chest* ChestPrefab::Attach(GameObject& place, const LayoutChest& layout) {
    const bool drone = layout.chestType == ChestType::DroneChest;
    Transform& t = place.GetTransform();
    // A trigger reports the player without blocking the way. Its centre is raised by half the
    // height, so the box stands on the floor instead of reaching below it.
    auto* trigger = place.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({TRIGGER_SIZE, TRIGGER_HEIGHT, TRIGGER_SIZE});
    trigger->SetCenter({0.0f, TRIGGER_HEIGHT * 0.5f, 0.0f});
    // Kinematic, so gravity and pushes do not move the chest.
    place.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    // Exactly one content component is added, on this same object, because Chest::Start searches
    // the object's components for an IChest. It calls Init on what it finds, so the amounts are
    // filled in here first.
    CurrencyChest* currency = nullptr;
    if (drone) {
        place.AddComponent<DroneChest>();
    } else {
        currency = place.AddComponent<CurrencyChest>();
        currency->goldRewardAmount = layout.goldRewardAmount;
        currency->diamondRewardAmount = layout.diamondRewardAmount;
    }
    auto* chest = place.AddComponent<Chest>();
    chest->id = layout.id;

    auto* skeleton = place.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = ChestSkeleton();
    // The opening runs while the game is paused, when scaled time may stand still.
    skeleton->useUnscaledTime = true;
    auto* events = place.AddComponent<ChestAnimEvent>();
    auto* pose = place.AddComponent<ChestPose>();
    // The pose reads the same skeleton that ChestAnim drives below; with two different ones the
    // model would not follow the presentation.
    pose->skeleton = skeleton;
    BuildModel(place, *pose, drone);

    auto* anim = place.AddComponent<ChestAnim>();
    anim->chestAnimEvent = events;
    anim->chestAnim = skeleton;
    // Dust is for the landing, sparkles for the lid: more of them, faster, and in the colour of
    // the kind.
    anim->chestDropParticle = Burst("Dust", t, 24, 2.5f, Color::Hex(0xC8B08A));
    anim->openedParticle = Burst("Sparkles", t, 40, 3.5f, drone ? EMBLEM : ModelKit::GOLD);
    // Under the root and beside the model, so the beam does not move with the body.
    GameObject* glow = GameObject::Create("Glow", &t);
    ModelKit::AddShape("Beam", glow->GetTransform(), {0.0f, 1.6f, 0.0f}, {0.8f, 2.6f, 0.8f},
                       Color(drone ? 0.35f : 1.0f, drone ? 0.94f : 0.85f, drone ? 1.0f : 0.3f, 0.35f),
                       BuiltinMesh::Cylinder);
    // Hidden until ChestOpening shows it.
    anim->openedAnim = ShownClip(*glow, "glow");
    chest->chestAnim = anim;

    BuildPopUp(place, *chest, drone);
    // Needs the Chest, ChestAnim and, for a currency chest, its content to exist already, as it
    // writes the claim button, the card and the amount texts into them.
    chest->canvasOverlay = BuildOverlay(place, *chest, *anim, currency);
    return chest;
}
