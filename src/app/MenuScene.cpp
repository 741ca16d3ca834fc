/*
 * Builds a canvas with a backdrop, a title and one button, then puts a `MenuBaseScene` component
 * on the canvas root and creates the transitions prefab beside it. What a press on the button does
 * is left to that component.
 */
#include "app/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "kit/InterfaceKit.h"
#include "kit/TransitionsPrefab.h"
#include "services/SceneName.h"
#include "services/Transitions.h"
#include "ui/MenuBaseScene.h"

namespace holdout {

void BuildMenuScene(engine::Scene& scene) {
    using Box = InterfaceKit::Box;
    engine::GameObject* root = scene.CreateGameObject("Menu");
    InterfaceKit::SetUpScreenCanvas(*root, 0);
    engine::Transform& t = root->GetTransform();
    InterfaceKit::MakeBackdrop("Background", t, engine::Color::Hex(0x1B2A1E));
    InterfaceKit::LabelStyle title;
    title.size = 64;
    title.color = engine::Color::Hex(0xFFD54A);
    InterfaceKit::MakeLabel("Title", t, Box::At({0.5f, 0.62f}, {0.0f, 0.0f}, {520.0f, 100.0f}), "HOLDOUT", title);
    InterfaceKit::ButtonParts play =
        InterfaceKit::MakeButton("Play", t, Box::At({0.5f, 0.35f}, {0.0f, 0.0f}, {260.0f, 90.0f}), "Play");
    auto* menu = root->AddComponent<Korvane::MenuBaseScene>();
    // The component can't be given the button when it is added, so the link is made here.
    menu->playButton = play.button;
    engine::Instantiate(TransitionsPrefab::Make());
}

}  // namespace holdout
