#include "ui/LoadingScreenPrefab.h"

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "services/SdkAutoInitializer.h"
#include "ui/UIPreload.h"

void LoadingScreenPrefab::Build(engine::Scene& scene, Korvane::SdkAutoInitializer& startup) {
    using Box = InterfaceKit::Box;
    engine::GameObject* root = scene.CreateGameObject("Loading");
    InterfaceKit::SetUpScreenCanvas(*root, 0);
    engine::Transform& t = root->GetTransform();
    // Square to the screen's edges: a rounded panel leaves the clear colour in the corners.
    InterfaceKit::MakePanel("Background", t, Box::Fill(), engine::Color::Hex(0x1B2A1E), true)->SetSprite("");
    InterfaceKit::LabelStyle title;
    title.size = 64;
    title.color = engine::Color::Hex(0xFFD54A);
    InterfaceKit::MakeLabel("Title", t, Box::At({0.5f, 0.62f}, {0.0f, 0.0f}, {520.0f, 100.0f}), TITLE_TEXT, title);
    InterfaceKit::LabelStyle label;
    label.size = 28;
    InterfaceKit::MakeLabel("Label", t, Box::At({0.5f, 0.27f}, {0.0f, 0.0f}, {400.0f, 50.0f}), LOADING_TEXT, label);

    InterfaceKit::FillBarStyle style;
    style.value = 0.0f;
    style.animated = false;  // the start-up's tween drives it
    InterfaceKit::FillBarParts bar =
        InterfaceKit::MakeFillBar("Bar", t, Box::At({0.5f, 0.2f}, {0.0f, 0.0f}, {420.0f, 36.0f}), style);

    // A zombie's green head runs in from the left and reaches the middle a third of the way in.
    auto* preload = root->AddComponent<UIPreload>();
    engine::Image* marker = InterfaceKit::MakeImage("Enemy", t, Box::At({0.5f, 0.35f}, {-200.0f, 0.0f}, {56.0f, 56.0f}),
                                                    InterfaceKit::SPRITE_CIRCLE, engine::Color::Hex(0x6DBE45));
    preload->enemy = marker->GetGameObject().GetComponent<engine::RectTransform>();
    preload->startPos = {-200.0f, 0.0f};
    preload->endPos = {0.0f, 0.0f};

    startup.onLoadingProgress.AddListener(
        [fill = engine::Ref<engine::Image>(bar.fill), chase = engine::Ref<UIPreload>(preload)](float progress) {
            if (engine::Image* f = fill.Get()) f->SetFillAmount(progress);
            if (UIPreload* c = chase.Get()) c->ChaseAnim(progress);
        });
}
