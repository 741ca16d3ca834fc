/*
 * Builds models as small object trees: a root, then children that carry one mesh each. The model
 * makers describe pieces as Part values and pass them to AddPart, which creates the child, poses
 * it and names its mesh and material. Flat colours go through ColorMaterial, while the coin,
 * diamond and shadow define a named material first if it is not there yet. Both ways end in the
 * store that ModelMaterials::Get returns, so that must be reachable before a model is made.
 */
#include "kit/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "kit/ModelMaterials.h"

using engine::BuiltinMesh;
using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

constexpr float SHADOW_OPACITY = 0.35f;
constexpr float SHADOW_HEIGHT = 0.01f;  // above the floor, so it never flickers into it

// Human proportions at height 1 (about 1.8 units tall).
constexpr float HIP = 0.8f;
// LEG_SPREAD goes with HIP, measured from the root on the ground. NECK and SHOULDER are measured
// from the hip, as the torso is their parent: the neck of an upright figure is at 0.8 + 0.7 = 1.5.
constexpr float LEG_SPREAD = 0.13f;
constexpr glm::vec3 LEG_SIZE{0.18f, 0.8f, 0.2f};
constexpr glm::vec3 BODY_SIZE{0.5f, 0.66f, 0.28f};
constexpr float NECK = 0.7f;
constexpr float HEAD_SIZE = 0.36f;
constexpr glm::vec3 SHOULDER{0.32f, 0.62f, 0.0f};
constexpr glm::vec3 ARM_SIZE{0.14f, 0.6f, 0.16f};
// Turning about x by a negative angle points hanging arms forward; held out nearly level,
// whatever the lean of the torso.
constexpr float ARMS_FORWARD_DEGREES = -85.0f;

// Clamping first keeps the result within 0 to 255, which is two hex digits. A value of 0.5 gives
// 127.5, rounded to 128 and printed as 80.
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

GameObject* MakeRoot(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

// A joint: an empty pivot with its mesh hanging from it.
Transform* Joint(const std::string& name, Transform& parent, const glm::vec3& at, const ModelKit::Part& mesh) {
    GameObject* pivot = GameObject::Create(name, &parent);
    pivot->GetTransform().SetLocalPosition(at);
    // The mesh's own position is relative to the pivot. Callers shift it by about half its length,
    // so the joint lies at the end of the limb and not in its middle.
    ModelKit::AddPart("Mesh", pivot->GetTransform(), mesh);
    return &pivot->GetTransform();
}

}  // namespace

// COUNT, or a value outside the enum, ends up as a box. The switch has no default case, so a
// compiler that checks enum switches can point out a new mesh without a name.
const char* ModelKit::MeshName(BuiltinMesh mesh) {
    switch (mesh) {
        case BuiltinMesh::Box: return "Box";
        case BuiltinMesh::Cylinder: return "Cylinder";
        case BuiltinMesh::Capsule: return "Capsule";
        case BuiltinMesh::Sphere: return "Sphere";
        case BuiltinMesh::Quad: return "Quad";
        case BuiltinMesh::RoundedPlate: return "RoundedPlate";
        case BuiltinMesh::Disc: return "Disc";
        case BuiltinMesh::COUNT: break;
    }
    return "Box";
}

// The name is the key, with eight bits per channel, so colours that round to the same bytes share
// the material of whichever came first. It takes 18 characters and fits the buffer.
std::string ModelKit::ColorMaterial(const Color& color) {
    char name[32];
    std::snprintf(name, sizeof name, "Kit/Color/%02X%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b),
                  Channel(color.a));
    ModelMaterials& materials = ModelMaterials::Get();
    // Returning here avoids replacing the material and handing it to the render world again for
    // each part of that colour.
    if (materials.Find(name)) return name;
    engine::Material m;
    m.name = name;
    // Alpha moves into opacity and the colour itself stays opaque. White at alpha 0.5 is stored as
    // plain white with opacity 0.5, under Kit/Color/FFFFFF80.
    m.color = color.WithAlpha(1.0f);
    m.opacity = std::clamp(color.a, 0.0f, 1.0f);
    return materials.Define(m);
}

std::string ModelKit::DefineMaterial(const engine::Material& material) {
    return ModelMaterials::Get().Define(material);
}

engine::MeshRenderer* ModelKit::AddPart(const std::string& name, Transform& parent, const Part& part) {
    GameObject* o = GameObject::Create(name, &parent);
    Transform& t = o->GetTransform();
    t.SetLocalPosition(part.position);
    t.SetLocalScale(part.scale);
    t.SetLocalEulerAngles(part.rotation);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = MeshName(part.mesh);
    // A given material name wins and the part's colour is then ignored. The name is not looked up
    // here, so it must be defined elsewhere.
    r->SetMaterial(part.material.empty() ? ColorMaterial(part.color) : part.material);
    return r;
}

// Positions and sizes are all multiplied by the height, which keeps the proportions. The legs hang
// from the root and the arms and head from the torso, so a lean carries the upper body along and
// leaves the legs upright.
ModelKit::Humanoid ModelKit::MakeHumanoid(const std::string& name, Transform* parent, const HumanoidLook& look) {
    const float h = look.height;
    Humanoid out;
    out.root = MakeRoot(name, parent);
    Transform& root = out.root->GetTransform();
    // At height 1 the leg's centre is 0.4 below the hip and its length is 0.8, so the foot ends at
    // 0.8 - 0.8 = 0, on the ground.
    const Part leg = Shape(BuiltinMesh::Box, {0.0f, -LEG_SIZE.y * 0.5f * h, 0.0f}, LEG_SIZE * h, look.pants);
    out.legLeft = Joint(LEG_LEFT, root, glm::vec3(-LEG_SPREAD, HIP, 0.0f) * h, leg);
    out.legRight = Joint(LEG_RIGHT, root, glm::vec3(LEG_SPREAD, HIP, 0.0f) * h, leg);

    GameObject* torso = GameObject::Create(TORSO, &root);
    out.torso = &torso->GetTransform();
    out.torso->SetLocalPosition({0.0f, HIP * h, 0.0f});
    out.torso->SetLocalEulerAngles({look.leanDegrees, 0.0f, 0.0f});
    // Raised by half its height so its lower edge lies at the torso's origin, which makes the body
    // tip about the hip.
    AddPart(BODY, *out.torso, Shape(BuiltinMesh::Box, {0.0f, BODY_SIZE.y * 0.5f * h, 0.0f}, BODY_SIZE * h, look.shirt));
    out.head =
        Joint(HEAD, *out.torso, {0.0f, NECK * h, 0.0f},
              Shape(BuiltinMesh::Sphere, {0.0f, HEAD_SIZE * 0.45f * h, 0.0f}, glm::vec3(HEAD_SIZE * h), look.skin));
    const Part arm = Shape(BuiltinMesh::Box, {0.0f, -ARM_SIZE.y * 0.5f * h, 0.0f}, ARM_SIZE * h, look.arms);
    out.armLeft = Joint(ARM_LEFT, *out.torso, glm::vec3(-SHOULDER.x, SHOULDER.y, 0.0f) * h, arm);
    out.armRight = Joint(ARM_RIGHT, *out.torso, SHOULDER * h, arm);
    if (look.armsForward) {
        // The arms inherit the torso's lean, so it is subtracted here. With a lean of 18 the local
        // angle is -103, and -103 + 18 gives the intended -85; without this the arms would hang at
        // -67.
        const glm::vec3 forward{ARMS_FORWARD_DEGREES - look.leanDegrees, 0.0f, 0.0f};
        out.armLeft->SetLocalEulerAngles(forward);
        out.armRight->SetLocalEulerAngles(forward);
    }
    return out;
}

ModelKit::HumanoidLook ModelKit::ZombieLook() {
    HumanoidLook z;
    z.skin = Color::Hex(0x7FB069);
    z.shirt = Color::Hex(0x6B5B4B);
    z.pants = Color::Hex(0x3E4A3D);
    // Bare arms copy the skin, so this has to follow the line that sets it.
    z.arms = z.skin;
    z.leanDegrees = 18.0f;
    z.armsForward = true;
    return z;
}

GameObject* ModelKit::MakePlankBarrier(const std::string& name, Transform* parent, float width, int planks,
                                       const Color& color) {
    GameObject* root = MakeRoot(name, parent);
    // Zero or a negative number still gives one plank.
    const int count = std::max(1, planks);
    constexpr float LOW = 0.35f, HIGH = 1.35f, PLANK_HEIGHT = 0.22f, PLANK_DEPTH = 0.08f;
    const std::string material = ColorMaterial(color);
    for (int i = 0; i < count; ++i) {
        // Spreads the planks evenly from LOW to HIGH: three are placed at 0.35, 0.85 and 1.35. A
        // single plank takes the middle, 0.85, since count - 1 would divide by zero.
        const float at = count == 1 ? (LOW + HIGH) * 0.5f
                                    : LOW + (HIGH - LOW) * static_cast<float>(i) / static_cast<float>(count - 1);
        Part p;
        p.mesh = BuiltinMesh::Box;
        p.position = {0.0f, at, 0.0f};
        // Slightly wider than the opening so the ends overlap its sides: a width of 2 gives planks
        // of 2.16, or 0.08 over on either side.
        p.scale = {width * 1.08f, PLANK_HEIGHT, PLANK_DEPTH};
        // Nailed on by hand: every other plank tilts the other way.
        p.rotation = {0.0f, 0.0f, (i % 2 == 0 ? 1.0f : -1.0f) * 4.0f};
        p.material = material;
        AddPart("Plank" + std::to_string(i), root->GetTransform(), p);
    }
    return root;
}

GameObject* ModelKit::MakeCoin(const std::string& name, Transform* parent, float diameter) {
    engine::Material gold;
    gold.name = GOLD_MATERIAL;
    gold.color = GOLD;
    gold.emission = Color(0.12f, 0.07f, 0.0f, 0.0f);
    gold.metallic = 1.0f;
    // An existing material of this name is kept, so a look defined earlier under GOLD_MATERIAL is
    // not overwritten.
    if (!ModelMaterials::Get().Find(GOLD_MATERIAL)) DefineMaterial(gold);
    GameObject* root = MakeRoot(name, parent);
    Part p;
    p.mesh = BuiltinMesh::Cylinder;
    p.position = {0.0f, diameter * 0.5f, 0.0f};
    // Sizes apply before the turn, so y is the thickness: a coin of 0.5 is 0.06 thick. The turn
    // about x then stands it up, and the raised centre at 0.25 puts its rim on the ground.
    p.scale = {diameter, diameter * 0.12f, diameter};
    p.rotation = {90.0f, 0.0f, 0.0f};  // the disc faces forward
    p.material = GOLD_MATERIAL;
    AddPart("Disc", root->GetTransform(), p);
    return root;
}

GameObject* ModelKit::MakeDiamond(const std::string& name, Transform* parent, float size) {
    engine::Material gem;
    gem.name = DIAMOND_MATERIAL;
    gem.color = DIAMOND;
    gem.emission = Color(0.05f, 0.15f, 0.25f, 0.0f);
    if (!ModelMaterials::Get().Find(DIAMOND_MATERIAL)) DefineMaterial(gem);
    GameObject* root = MakeRoot(name, parent);
    Part p;
    p.mesh = BuiltinMesh::Box;
    // The centre is higher than half the box, because the turned box reaches down by half its
    // diagonal. At size 0.5 the side is 0.3 and that reach about 0.21, so with the centre at 0.3
    // the lower corner stays above the ground.
    p.position = {0.0f, size * 0.6f, 0.0f};
    p.scale = {size * 0.6f, size * 0.6f, size * 0.3f};
    p.rotation = {0.0f, 0.0f, 45.0f};  // a box on its corner reads as a gem
    p.material = DIAMOND_MATERIAL;
    AddPart("Gem", root->GetTransform(), p);
    return root;
}

GameObject* ModelKit::MakeBlobShadow(const std::string& name, Transform* parent, float diameter) {
    if (!ModelMaterials::Get().Find(SHADOW_MATERIAL)) {
        engine::Material shadow;
        shadow.name = SHADOW_MATERIAL;
        shadow.color = Color::Black();
        // Translucency is set through opacity, as in ColorMaterial, and not through the colour's
        // alpha.
        shadow.opacity = SHADOW_OPACITY;
        DefineMaterial(shadow);
    }
    GameObject* root = MakeRoot(name, parent);
    Part p;
    p.mesh = BuiltinMesh::Disc;
    p.position = {0.0f, SHADOW_HEIGHT, 0.0f};
    p.scale = {diameter, 0.005f, diameter};
    p.material = SHADOW_MATERIAL;
    AddPart("Blob", root->GetTransform(), p);
    return root;
}

// Leaves material empty, which makes AddPart derive one from the colour, and leaves the rotation
// at zero.
ModelKit::Part ModelKit::Shape(BuiltinMesh mesh, const glm::vec3& position, const glm::vec3& scale, const Color& color) {
    Part p;
    p.mesh = mesh;
    p.position = position;
    p.scale = scale;
    p.color = color;
    return p;
}

engine::MeshRenderer* ModelKit::AddShape(const std::string& name, engine::Transform& parent, const glm::vec3& center,
                                         const glm::vec3& size, const Color& color, BuiltinMesh mesh) {
    return AddPart(name, parent, Shape(mesh, center, size, color));
}
