/*
 * Checks where a horizontal layout group places its children. Row builds a canvas, a row and three
 * images, then each step changes a setting, lays out through Step or LayoutNow, and reads the left
 * edges back with Xs. The steps build on one another, so a later position depends on settings made
 * earlier.
 */
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {

class HorizontalLayoutGroupTest : public TestWorld {
protected:
    // A 400 x 100 row at screen (0, 0) with three 100 x 40 children.
    HorizontalLayoutGroup* Row() {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* row = MakeImage("Row", canvas->GetTransform(), 0, 0, 400, 100);
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->padding = {10, 10, 5, 5};
        h->spacing = 10;
        h->childForceExpandWidth = false;
        for (int i = 0; i < 3; ++i) children.push_back(MakeImage("C", row->GetTransform(), 0, 0, 100, 40));
        return h;
    }
    // Inactive children are left out, so the list gets shorter when one is hidden.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (GameObject* c : children)
            if (c->ActiveSelf()) xs.push_back(RequireRectTransform(*c).WorldRect().x);
        return xs;
    }
    std::vector<GameObject*> children;
};

}  // namespace

TEST_F(HorizontalLayoutGroupTest, LaysChildrenOutInARowAndFollowsChanges) {
    HorizontalLayoutGroup* h = Row();
    Step();
    EXPECT_EQ(Xs(), (std::vector<float>{10, 120, 230}));
    EXPECT_FLOAT_EQ(RequireRectTransform(*children[0]).WorldRect().y, 55) << "upper-left: 5 below the top";

    // The padding leaves 380 of the width and the children with their gaps take 320, so the row
    // starts at 10 + 60 / 2 = 40.
    h->childAlignment = TextAnchor::MiddleCenter;
    Step();
    EXPECT_EQ(Xs(), (std::vector<float>{40, 150, 260})) << "half of the 60 spare on the left";
    EXPECT_FLOAT_EQ(RequireRectTransform(*children[0]).WorldRect().y, 30);

    // A hidden child gives up its width and its gap: 210 is used, 170 is spare, and the row starts
    // at 10 + 85 = 95.
    children[1]->SetActive(false);
    Step();
    EXPECT_EQ(Xs(), (std::vector<float>{95, 205}));

    children[1]->SetActive(true);
    h->childAlignment = TextAnchor::UpperLeft;
    h->childScaleWidth = true;
    children[0]->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    h->LayoutNow();
    EXPECT_EQ(Xs(), (std::vector<float>{10, 170, 280})) << "a scaled tab pushes its neighbours";

    h->childControlWidth = true;
    h->childForceExpandWidth = true;
    children[0]->GetTransform().SetLocalScale({1, 1, 1});
    h->LayoutNow();
    EXPECT_FLOAT_EQ(RequireRectTransform(*children[2]).Size().x, 120) << "(380 - 20) / 3 each";
    EXPECT_EQ(Xs(), (std::vector<float>{10, 140, 270}));
}
