/*
 * Builds models with ModelKit and measures them through their transforms and mesh renderers, with
 * no window open. Shape is judged from world positions and scales, and looks are judged from the
 * names of the materials in use. Those names lead to shared entries in ModelMaterials, which can
 * be handed on to a render world. The last test follows a colour along that whole path.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/display/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "kit/ModelKit.h"
#include "kit/ModelMaterials.h"
#include "support/GameTestWorld.h"

namespace {

class ModelKitTest : public testing_support::GameTestWorld {
protected:
    static std::vector<engine::MeshRenderer*> Renderers(const engine::GameObject& root) {
        std::vector<engine::MeshRenderer*> out;
        root.GetComponentsInChildren(out, true);
        return out;
    }
    // A set drops repeats, so its size counts different looks and not parts: the six parts of a
    // humanoid give three names.
    static std::set<std::string> Materials(const engine::GameObject& root) {
        std::set<std::string> out;
        for (auto* r : Renderers(root)) out.insert(r->Material());
        return out;
    }
    // The joint sits at the pivot and its child called Mesh carries the visible shape. The child's
    // world position therefore shows where the limb points, so the joint must have such a child.
    static glm::vec3 MeshCentre(engine::Transform& joint) { return joint.Find("Mesh")->Position(); }
};

}  // namespace

TEST_F(ModelKitTest, AHumanoidStandsOnItsFeetWithNamedJoints) {
    ModelKit::Humanoid h = ModelKit::MakeHumanoid("Player", nullptr, ModelKit::HumanoidLook{});
    engine::Transform& root = h.root->GetTransform();
    // The legs hang from the root while head and arms hang from the torso, so turning the torso
    // carries the head and arms along and leaves the legs standing.
    EXPECT_EQ(root.Find(ModelKit::LEG_LEFT), h.legLeft);
    EXPECT_EQ(root.Find(ModelKit::LEG_RIGHT), h.legRight);
    EXPECT_EQ(root.Find(ModelKit::TORSO), h.torso);
    EXPECT_EQ(h.torso->Find(ModelKit::HEAD), h.head);
    EXPECT_EQ(h.torso->Find(ModelKit::ARM_LEFT), h.armLeft);
    EXPECT_EQ(h.torso->Find(ModelKit::ARM_RIGHT), h.armRight);
    EXPECT_NE(h.torso->Find(ModelKit::BODY), nullptr);

    engine::Transform* leg = h.legLeft->Find("Mesh");
    // A mesh is placed by its centre, so its lower end is half its height below that. The root was
    // made without a parent, so a height of 0 is the ground.
    EXPECT_NEAR(leg->Position().y - leg->LossyScale().y * 0.5f, 0.0f, 1e-4f) << "feet on the ground";
    engine::Transform* head = h.head->Find("Mesh");
    const float top = head->Position().y + head->LossyScale().y * 0.5f;
    EXPECT_GT(top, 1.7f);
    EXPECT_LT(top, 1.95f);
    EXPECT_LT(h.armLeft->Position().x, 0.0f);
    EXPECT_GT(h.armRight->Position().x, 0.0f);

    EXPECT_EQ(Renderers(*h.root).size(), 6u) << "a handful of parts";
    EXPECT_EQ(Materials(*h.root).size(), 3u) << "skin, shirt, trousers (sleeves share the shirt)";

    // A joint turns its limb about the hip: the foot swings, the hip stays.
    const glm::vec3 hip = h.legLeft->Position();
    h.legLeft->SetLocalEulerAngles({30, 0, 0});
    EXPECT_EQ(h.legLeft->Position(), hip);
    // A mesh centre at distance d below the hip swings out by d x sin 30 = d / 2, so passing 0.15
    // takes a d above 0.3. The absolute value accepts a swing to either side.
    EXPECT_GT(std::abs(MeshCentre(*h.legLeft).z), 0.15f);
}

TEST_F(ModelKitTest, AZombieLeansWithItsArmsOut) {
    ModelKit::Humanoid player = ModelKit::MakeHumanoid("Player", nullptr, ModelKit::HumanoidLook{});
    ModelKit::Humanoid zombie = ModelKit::MakeHumanoid("Zombie", nullptr, ModelKit::ZombieLook());
    EXPECT_NEAR(MeshCentre(*player.head).z, 0.0f, 1e-4f);
    EXPECT_GT(MeshCentre(*zombie.head).z, 0.2f) << "leans forward (+z)";
    for (engine::Transform* arm : {zombie.armLeft, zombie.armRight}) {
        // Measured from the arm's own joint, because the lean has already carried the shoulders
        // forward and would otherwise count as reach.
        EXPECT_GT(MeshCentre(*arm).z - arm->Position().z, 0.25f) << "arms reach forward";
        EXPECT_NEAR(MeshCentre(*arm).y, arm->Position().y, 0.1f) << "about shoulder height";
    }
    for (engine::Transform* arm : {player.armLeft, player.armRight})
        EXPECT_LT(MeshCentre(*arm).y, arm->Position().y - 0.2f) << "a player's arms hang";
    // Collects the names that both figures use. Sharing even one material, such as a skin colour,
    // would fail the check.
    std::set<std::string> shared;
    for (const std::string& m : Materials(*zombie.root))
        if (Materials(*player.root).count(m)) shared.insert(m);
    EXPECT_TRUE(shared.empty()) << "no colour in common: told apart at a glance";
}

TEST_F(ModelKitTest, PickupsBarriersAndShadowsEachHaveTheirOwnLook) {
    engine::GameObject* coin = ModelKit::MakeCoin("Coin", nullptr, 0.5f);
    engine::GameObject* gem = ModelKit::MakeDiamond("Diamond", nullptr, 0.5f);
    engine::GameObject* shadow = ModelKit::MakeBlobShadow("Shadow", nullptr, 1.2f);
    engine::GameObject* barrier = ModelKit::MakePlankBarrier("Barrier", nullptr, 3.0f, 4);

    // The whole set is compared, so a stray part in some other material fails as well as a wrong
    // one.
    EXPECT_EQ(Materials(*coin), std::set<std::string>{ModelKit::GOLD_MATERIAL});
    EXPECT_EQ(Materials(*gem), std::set<std::string>{ModelKit::DIAMOND_MATERIAL});
    EXPECT_EQ(Materials(*shadow), std::set<std::string>{ModelKit::SHADOW_MATERIAL});
    const ModelMaterials& materials = ModelMaterials::Get();
    EXPECT_FLOAT_EQ(materials.Find(ModelKit::GOLD_MATERIAL)->metallic, 1.0f);
    EXPECT_LT(materials.Find(ModelKit::SHADOW_MATERIAL)->opacity, 1.0f);

    engine::Transform* disc = coin->GetTransform().Find("Disc");
    // The disc's up axis runs through its flat faces, so it must lie along z. Either direction
    // will do, since the coin has two faces.
    EXPECT_NEAR(std::abs(disc->Up().z), 1.0f, 1e-4f) << "the coin's face looks forward, so it reads as a disc";
    engine::Transform* blob = shadow->GetTransform().Find("Blob");
    // The shadow is squashed almost flat and lifted slightly, so that it does not lie in the same
    // plane as ground at height 0.
    EXPECT_LT(blob->LossyScale().y, 0.02f);
    EXPECT_GT(blob->Position().y, 0.0f);

    const auto planks = Renderers(*barrier);
    ASSERT_EQ(planks.size(), 4u);
    std::set<std::string> plankMaterials;
    for (auto* p : planks) {
        EXPECT_GE(p->GetTransform().LossyScale().x, 3.0f) << "spans the doorway";
        plankMaterials.insert(p->Material());
    }
    EXPECT_EQ(plankMaterials.size(), 1u);
    // Asking for no planks still builds one, so a barrier is not left empty.
    EXPECT_EQ(Renderers(*ModelKit::MakePlankBarrier("One", nullptr, 2.0f, 0)).size(), 1u);
}

TEST_F(ModelKitTest, ColoursAreSharedMaterialsMadeOnceAndReachTheRenderWorld) {
    const std::string red = ModelKit::ColorMaterial(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ModelKit::ColorMaterial(engine::Color(1, 0, 0, 1)), red);
    // The name holds red, green, blue and alpha as two hex digits each, so (1, 0, 0, 1) becomes FF
    // 00 00 FF. Equal colours give equal names and so share a material.
    EXPECT_EQ(red, "Kit/Color/FF0000FF");
    const std::string glass = ModelKit::ColorMaterial(engine::Color(0, 0, 1, 0.5f));
    EXPECT_NE(glass, red);
    const engine::Material* m = ModelMaterials::Get().Find(glass);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->opacity, 0.5f, 1e-6f) << "translucent colours are drawn blended";
    // The alpha of 0.5 moves into the material's opacity, and the colour itself is stored with
    // full alpha.
    EXPECT_FLOAT_EQ(m->color.a, 1.0f);

    ModelKit::Part part;
    part.mesh = engine::BuiltinMesh::Capsule;
    part.color = engine::Color(1, 0, 0, 1);
    part.rotation = {0, 90, 0};
    engine::MeshRenderer* r = ModelKit::AddPart("Post", engine::GameObject::Create("Root")->GetTransform(), part);
    EXPECT_EQ(r->mesh, "Capsule");
    EXPECT_EQ(r->Material(), red);
    // The renderer keeps its mesh as a name, so that name has to parse back to the shape the part
    // asked for.
    engine::BuiltinMesh parsed{};
    EXPECT_TRUE(engine::RenderWorld::MeshFromName(r->mesh, parsed));
    EXPECT_EQ(parsed, engine::BuiltinMesh::Capsule);

    // Headless there is no render world; a window's, made later, takes them all.
    EXPECT_EQ(E().FindSubsystem<engine::RenderWorld>(), nullptr);
    // GetSubsystem creates the render world if there is none, so the check that none exists has to
    // come first.
    auto& render = E().GetSubsystem<engine::RenderWorld>();
    // An index of -1 means not found. A new render world starts without the kit's colours until
    // InstallInto hands them over.
    EXPECT_EQ(render.FindMaterial(red), -1);
    ModelMaterials::Get().InstallInto(render);
    EXPECT_NE(render.FindMaterial(red), -1);
    EXPECT_NEAR(render.GetMaterial(render.FindMaterial(glass)).opacity, 0.5f, 1e-6f);
    const std::string green = ModelKit::ColorMaterial(engine::Color(0, 1, 0, 1));
    EXPECT_NE(render.FindMaterial(green), -1) << "made while a render world exists: handed over at once";
}
