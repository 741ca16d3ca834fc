/*
 * Fills a given root with a screen canvas holding one centred panel, with an icon at its left and
 * a label beside it.
 */
#include "kit/AdsNotAvailablePrefab.h"

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "kit/PopScale.h"

engine::Prefab AdsNotAvailablePrefab::Make() {
    return {"AdsNotAvailable", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                InterfaceKit::SetUpScreenCanvas(root, SORTING_ORDER);
                engine::Image* panel = InterfaceKit::MakePanel("Panel", root.GetTransform(),
                                                               Box::At({0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 96.0f}),
                                                               engine::Color(0.1f, 0.1f, 0.12f, 0.92f), false);
                engine::Transform& p = panel->GetTransform();
                // Centred 48 from the left edge, half the panel's height of 96, so the 48-wide
                // icon spans 24 to 72.
                InterfaceKit::MakeImage("Icon", p, Box::At({0.0f, 0.5f}, {48.0f, 0.0f}, {48.0f, 48.0f}),
                                        InterfaceKit::ICON_VIDEO, engine::Color::Hex(0xFF5A5F));
                // Fill(8) makes the label 16 narrower than the panel; taking 80 more leaves 380 -
                // 96 = 284. Shifted right by 40, it runs from 88 to 372, clear of the icon and 8
                // short of the right edge.
                Box text = Box::Fill(8.0f);
                text.size.x -= 80.0f;
                text.position.x = 40.0f;
                InterfaceKit::MakeLabel("Label", p, text, TEXT, InterfaceKit::LabelStyle{});
                panel->GetGameObject().AddComponent<PopScale>()->scaleUpDuration = 0.25f;
            }};
}
