/*
 * Checks that an image's own colour and the tint its button applies are separate values: a fade
 * changes only the alpha, and switching the button off and on changes only the tint.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {
class GraphicTest : public TestWorld {};
}  // namespace

TEST_F(GraphicTest, ColourTweensFadeGraphicsAndButtonsTintWithoutTouchingTheColour) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Button", canvas->GetTransform(), 0, 0, 100, 100);
    auto* image = b->GetGameObject().GetComponent<Image>();
    image->SetColor(Color::Red());
    DoFade(*image, 0.0f, 0.5f);
    StepSeconds(0.5f);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0)) << "fade keeps red, green and blue";

    b->SetInteractable(false);
    EXPECT_EQ(image->GetTint(), b->colors.disabledColor);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0));
    b->SetInteractable(true);
    EXPECT_EQ(image->GetTint(), Color::White());

    // The fill amount is held to 0..1, so 1.7 reads back as 1 and -0.2 as 0.
    image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.0f);
}
