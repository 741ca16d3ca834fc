/*
 * Builds two templates whose callbacks fill a given root object: a full-screen ad and a banner
 * strip. Each callback first makes the root a screen canvas, then adds elements placed in the
 * canvas's reference units. The full-screen ad takes its title, countdown and close names from
 * LocalAdNetwork, while the banner uses a fixed text.
 */
#include "kit/AdOverlayPrefab.h"

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "services/LocalAdNetwork.h"

using Korvane::Ads::LocalAdNetwork;

engine::Prefab AdOverlayPrefab::Make() {
    return {"AdOverlay", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                // The canvas comes first because the elements below are laid out against its
                // rectangle. Order 950 puts the ad above the banner's 850.
                InterfaceKit::SetUpScreenCanvas(root, SORTING_ORDER);
                engine::Transform& t = root.GetTransform();
                // The ad covers the game and takes every tap meant for it.
                InterfaceKit::MakeBackdrop("Screen", t, engine::Color(0.05f, 0.06f, 0.1f, 0.97f));
                InterfaceKit::MakeImage("Icon", t, Box::At({0.5f, 0.55f}, {0.0f, 0.0f}, {160.0f, 160.0f}),
                                        InterfaceKit::ICON_VIDEO, engine::Color::Hex(0x4CD964));
                InterfaceKit::LabelStyle title;
                title.size = 34;
                // The constant is the object's name, not its text; renaming it here alone would
                // part it from the name LocalAdNetwork declares.
                InterfaceKit::MakeLabel(LocalAdNetwork::OVERLAY_TITLE, t,
                                        Box::At({0.5f, 0.4f}, {0.0f, 0.0f}, {500.0f, 60.0f}), "Advertisement", title);
                InterfaceKit::LabelStyle count;
                count.size = 30;
                count.color = engine::Color::Hex(0xFFD54A);
                // Anchored to the top left corner: a centre 60 in and 60 down with size 80 x 60
                // spans 20 to 100 from the left and 30 to 90 from the top. It starts without text.
                InterfaceKit::MakeLabel(LocalAdNetwork::OVERLAY_COUNTDOWN, t,
                                        Box::At({0.0f, 1.0f}, {60.0f, -60.0f}, {80.0f, 60.0f}), "", count);
                InterfaceKit::ButtonStyle close;
                close.color = engine::Color(0.25f, 0.25f, 0.28f, 1.0f);
                // Mirrors the countdown at the top right: 72 wide around a centre 60 in, it spans
                // 24 to 96 from both edges.
                InterfaceKit::MakeButton(LocalAdNetwork::OVERLAY_CLOSE, t,
                                         Box::At({1.0f, 1.0f}, {-60.0f, -60.0f}, {72.0f, 72.0f}), "X", close);
            }};
}

engine::Prefab AdOverlayPrefab::MakeBanner() {
    return {"AdBanner", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                InterfaceKit::SetUpScreenCanvas(root, BANNER_SORTING_ORDER);
                // Half the height of 80 is 40, so raising the centre by 40 rests the strip on the
                // bottom edge.
                Box strip = Box::At({0.5f, 0.0f}, {0.0f, 40.0f}, {InterfaceKit::REFERENCE_WIDTH, 80.0f});
                engine::Image* panel = InterfaceKit::MakePanel("Strip", root.GetTransform(), strip,
                                                               engine::Color(0.95f, 0.95f, 0.95f, 1.0f),
                                                               false);  // taps pass to the game below
                InterfaceKit::LabelStyle label;
                label.size = 24;
                label.color = engine::Color(0.2f, 0.2f, 0.2f, 1.0f);
                InterfaceKit::MakeLabel("Label", panel->GetTransform(), Box::Fill(4.0f), BANNER_TEXT, label);
            }};
}
