/*
 * Describes two overlays as prefabs, each a name paired with a function that fills the root it is
 * given. Both functions set up a screen canvas with its sorting order, then a dark backdrop, then
 * the text on top. They capture nothing, so a prefab can be kept and run later without depending
 * on other objects.
 */
#include "kit/ServiceOverlayPrefab.h"

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "services/InternetNotAvailable.h"
#include "services/LoadingAdsCanvas.h"

engine::Prefab ServiceOverlayPrefab::MakeNoInternet() {
    return {"NoInternet", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                InterfaceKit::SetUpScreenCanvas(root, NO_INTERNET_SORTING_ORDER);
                engine::Transform& t = root.GetTransform();
                InterfaceKit::MakeBackdrop("Screen", t, engine::Color(0.0f, 0.0f, 0.0f, 0.85f));
                // The labels are made under the card's transform and not the root's, so they are
                // placed relative to the card. Their width of 440 stays within its 460.
                engine::Image* card = InterfaceKit::MakePanel(
                    "Card", t, Box::At({0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 220.0f}), engine::Color::Hex(0x2B2F3A), true);
                InterfaceKit::LabelStyle title;
                title.size = 32;
                // The first TITLE is this class's constant and names the child object; the shown
                // text is the service's own TITLE. Code that looks the label up by name depends on
                // the first.
                InterfaceKit::MakeLabel(TITLE, card->GetTransform(), Box::At({0.5f, 0.65f}, {0.0f, 0.0f}, {440.0f, 60.0f}),
                                        Korvane::InternetNotAvailable::TITLE, title);
                InterfaceKit::LabelStyle hint;
                hint.size = 22;
                hint.color = engine::Color::Hex(0xB0B6C3);
                InterfaceKit::MakeLabel("Hint", card->GetTransform(), Box::At({0.5f, 0.3f}, {0.0f, 0.0f}, {440.0f, 50.0f}),
                                        "Waiting for the network...", hint);
            }};
}

engine::Prefab ServiceOverlayPrefab::MakeLoadingAds() {
    return {"LoadingAds", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                InterfaceKit::SetUpScreenCanvas(root, LOADING_ADS_SORTING_ORDER);
                engine::Transform& t = root.GetTransform();
                // Lighter than the no-internet cover, 0.6 against 0.85, so more of the screen
                // behind shows through.
                InterfaceKit::MakeBackdrop("Screen", t, engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
                InterfaceKit::LabelStyle title;
                title.size = 30;
                InterfaceKit::MakeLabel(TITLE, t, Box::At({0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 60.0f}),
                                        Korvane::LoadingAdsCanvas::TITLE, title);
            }};
}
