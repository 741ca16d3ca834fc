/*
 * Runs console commands inside the test process and checks the JSON they answer with. The fixture
 * builds a fresh quiet app for each test, and the tests then place objects through the engine's
 * static calls. No object is handed to the app: the commands find them through state that the
 * engine and the app share.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"

namespace {

using Json = nlohmann::json;

class PhysicsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        holdout::Options options;
        options.quiet = true;
        app = std::make_unique<holdout::App>(options);
        // A negative index means that no layer has this name yet. Layer 9 then gets it, and the
        // assignment inside the call stores the same index for the tests, so both branches leave
        // enemies usable in SetLayer.
        enemies = engine::LayerMask::NameToLayer("Enemies");
        if (enemies < 0) engine::LayerMask::SetLayerName(enemies = 9, "Enemies");
    }
    Json Run(const std::string& line) { return Json::parse(app->GetConsole().Execute(line)); }
    // The size is the full edge length, so a box of size 1 reaches 0.5 to either side of its
    // position. The returned pointer is for further setup, and the tests never delete it.
    engine::GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    std::unique_ptr<holdout::App> app;
    int enemies = 0;
};

}  // namespace

TEST_F(PhysicsCommandsTest, OverlapAndRaycastAnswerWithObjectsAndLayers) {
    Box("crate", {2, 0, 0}, {1, 1, 1});
    Box("zombie", {4, 0, 0}, {1, 1, 1})->SetLayer(enemies);

    Json r = Run("overlap 0 0 10");
    ASSERT_TRUE(r["ok"]) << r;
    EXPECT_EQ(r["count"], 2);
    // Order matters here: the crate, which is nearer to the origin and was also created first, is
    // expected at index 0.
    EXPECT_EQ(r["colliders"][0]["object"], "crate");
    r = Run("overlap 0 0 10 Enemies");
    ASSERT_EQ(r["count"], 1);
    EXPECT_EQ(r["colliders"][0]["layer"], "Enemies");
    // The ray runs from the origin along +x, where the crate stands in front of the zombie. The
    // layer filter has to skip the crate, or the hit would come at 1.5. The zombie's near face is
    // at 4 - 0.5 = 3.5.
    r = Run("raycast 0 0 1 0 10 Enemies");
    ASSERT_TRUE(r["hit"]);
    EXPECT_EQ(r["collider"]["object"], "zombie");
    EXPECT_NEAR(r["distance"].get<float>(), 3.5f, 1e-3f);

    // In order: a missing argument, a negative reach, a word for a number, an unknown layer, a ray
    // with no direction and a ray of zero length.
    for (const char* bad : {"overlap 0 0", "overlap 0 0 -1", "overlap x 0 1", "overlap 0 0 1 Nowhere",
                            "raycast 0 0 0 0 5", "raycast 0 0 1 0 0"}) {
        r = Run(bad);
        EXPECT_FALSE(r["ok"]) << bad;
        EXPECT_FALSE(r["error"].get<std::string>().empty());
    }
}

TEST_F(PhysicsCommandsTest, NavpathAnswersCornersOnceASurfaceIsBaked) {
    EXPECT_FALSE(Run("navpath 0 0 5 5")["ok"]);
    engine::GameObject* floor = engine::GameObject::Create("floor");
    // Half of the 0.2 thickness is 0.1, so the floor's top lies at height 0.
    floor->GetTransform().SetPosition({0, -0.1f, 0});
    floor->AddComponent<engine::NavSource>()->size = {20, 0.2f, 20};
    auto* surface = engine::GameObject::Create("map")->AddComponent<engine::NavSurface>();
    ASSERT_TRUE(surface->BuildNavMesh());

    Json r = Run("navpath -5 -5 5 5");
    ASSERT_TRUE(r["ok"]) << r;
    EXPECT_EQ(r["status"], "complete");
    // Even a straight path has its start and its end as corners.
    ASSERT_GE(r["corners"].size(), 2u);
    EXPECT_NEAR(r["corners"].back()[0].get<float>(), 5.0f, 0.01f);
    r = Run("navinfo");
    EXPECT_TRUE(r["baked"]);
    EXPECT_EQ(r["sources"], 1);
    // 20 / 8 = 2.5, so one tile cannot cover a side of the floor.
    EXPECT_GT(r["tiles"], 1) << "8 m tiles over the 20 m floor";
    EXPECT_EQ(r["refreshes"], 0);

    // A barrier comes: refreshed by its tiles, not baked again.
    engine::GameObject* barrier = engine::GameObject::Create("barrier");
    auto* box = barrier->AddComponent<engine::NavSource>();
    box->kind = engine::NavSource::Kind::Obstacle;
    box->carving = true;
    // The barrier was created after the bake, so the surface has to be updated before navinfo can
    // count a refresh; the count was 0 above.
    ASSERT_TRUE(surface->UpdateNavMesh());
    r = Run("navinfo");
    EXPECT_EQ(r["refreshes"], 1);
    EXPECT_EQ(r["replanned"], 0) << "no agent walks";
}
