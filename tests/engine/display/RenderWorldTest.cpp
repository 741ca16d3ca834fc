// What the render world draws, read back from a real window (see WindowWorld).
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/WindowWorld.h"

using namespace engine;

namespace {

// Draws one frame at a time and compares pixels, either as measured text height or as whole images
// that must match byte for byte.
class RenderWorldTest : public testing_support::WindowWorld {
protected:
    std::vector<uint8_t> Frame() {
        Step();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(render->Capture(rgba, w, h));
        // LightRows needs the width to split the flat buffer into rows, so Frame has to run first.
        // In LightRows(Frame()) the argument is evaluated before the call.
        width = w;
        return rgba;
    }
    // Rows from the first to the last holding a light pixel; 0 when none.
    int LightRows(const std::vector<uint8_t>& rgba) const {
        int top = -1, bottom = -1;
        const int height = static_cast<int>(rgba.size() / 4) / width;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                // All three channels must pass the middle value, so faint edge pixels and strongly
                // coloured ones do not count.
                if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                    // One light pixel settles the row, and the scan goes on with the next.
                    break;
                }
            }
        // Both ends are included: rows 10 to 49 give 40.
        return top < 0 ? 0 : bottom - top + 1;
    }
    // Returns the canvas object and not the label, so destroying the result removes both.
    GameObject* Label(const std::string& text, int fontSize, float scaleFactor) {
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>()->scaleFactor = scaleFactor;
        GameObject* label = GameObject::Create("Label", &root->GetTransform());
        RequireRectTransform(*label).SetSizeDelta({240, 240});
        auto* t = label->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        t->alignment = TextAnchor::MiddleCenter;
        return root;
    }
    // Starts at 1 so that the division in LightRows is defined even before a frame has been
    // captured.
    int width = 1;
};

}  // namespace

TEST_F(RenderWorldTest, ScreenTextIsScaledByTheCanvasOnce) {
    GameObject* plain = Label("I", 40, 1.0f);
    const int tall = LightRows(Frame());
    // Also proves that text was drawn: two blank frames would both measure 0 and agree.
    ASSERT_GT(tall, 20);
    Destroy(plain);
    // Destruction takes effect at the end of a frame, so this step keeps the first label out of
    // the second measurement.
    Step();
    Label("I", 20, 2.0f);
    EXPECT_NEAR(LightRows(Frame()), tall, 2) << "20 canvas units at factor 2 are the 40 pixels of size 40 at factor 1";
}

TEST_F(RenderWorldTest, TextPastTheLineCapIsCutWithOneWarning) {
    Log::Capture log;
    std::string many;
    // 1100 lines pass the cap of 1024 by 76.
    for (int i = 0; i < 1100; ++i) many += "a\n";
    Label(many, 10, 1.0f);
    Frame();
    // Drawn a second time to show that the warning is not repeated with each frame.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text on 'Label' runs over 1024 lines"));
}

TEST_F(RenderWorldTest, AMaterialFirstSeenMidFrameLeavesTheOthersWhereTheyAre) {
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetLocalScale(glm::vec3(6.0f));
    ball->AddComponent<MeshRenderer>()->mesh = "Sphere";
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetPosition({8, 0, 0});
    auto* boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->mesh = "Box";
    boxRenderer->SetMaterial("Test/NotDefined");  // first seen while the ball is already placed
    GameObject* bare = GameObject::Create("Bare");
    bare->GetTransform().SetPosition({-8, 0, 0});
    auto* bareRenderer = bare->AddComponent<MeshRenderer>();
    bareRenderer->mesh = "Box";
    bareRenderer->sharedMaterials.clear();  // draws with the default look

    const std::vector<uint8_t> first = Frame();
    const std::vector<uint8_t> second = Frame();
    // Fatal, since comparing images of different size would say nothing about their content.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "a still scene draws the same from its first frame";
    EXPECT_EQ(render->FindMaterial("Test/NotDefined"), 1);
}

TEST_F(RenderWorldTest, WhatLiesWhollyOutsideTheViewIsNotSentButWhatReachesIntoItIs) {
    const auto box = [](const char* name, const glm::vec3& at, const glm::vec3& size) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetLocalScale(size);
        o->AddComponent<MeshRenderer>()->mesh = "Box";
        return o;
    };
    box("Seen", {0, 0, 0}, glm::vec3(1));
    box("FarOff", {400, 0, 0}, glm::vec3(1));
    box("Behind", {0, 30, -40}, glm::vec3(1));  // past the eye
    // Its centre is far off to the side, its end in the middle of the view.
    GameObject* beam = box("Beam", {61, 0, 3}, {120, 0.5f, 0.5f});
    const std::vector<uint8_t> withBeam = Frame();
    // Seen and Beam are counted, FarOff and Behind are not. The count belongs to the frame drawn
    // last, so it is read after each Frame.
    EXPECT_EQ(render->VisibleObjects(), 2);
    beam->SetActive(false);
    EXPECT_FALSE(withBeam == Frame()) << "the beam showed";
    EXPECT_EQ(render->VisibleObjects(), 1);
}

TEST_F(RenderWorldTest, ARendererGivenAnotherMeshOrMaterialDrawsItFromTheNextFrame) {
    Material red;
    red.name = "Test/Red";
    red.color = Color(1, 0, 0, 1);
    render->AddMaterial(red);
    const auto model = [](const char* mesh, const char* material) {
        GameObject* o = GameObject::Create("Model");
        o->GetTransform().SetLocalScale(glm::vec3(5.0f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterial(material);
        return o;
    };
    GameObject* changed = model("Box", "");
    // The box has to be drawn once before the change, so that the renderer already holds something
    // for this object that could go stale.
    const std::vector<uint8_t> box = Frame();
    auto* r = changed->GetComponent<MeshRenderer>();
    r->mesh = "Sphere";
    r->SetMaterial("Test/Red");
    const std::vector<uint8_t> after = Frame();
    Destroy(changed);
    // Clears the changed model away first, so the comparison image shows a single sphere.
    Step();
    model("Sphere", "Test/Red");
    const std::vector<uint8_t> fresh = Frame();
    // Without this check, a renderer that ignored both the mesh and the material could pass by
    // drawing the same picture each time.
    EXPECT_FALSE(after == box);
    EXPECT_TRUE(after == fresh) << "drawn as a red sphere made so from the start";
}
