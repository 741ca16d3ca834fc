/*
 * Builds a screen canvas with one panel on it and the text as that panel's child, so the pop
 * scales both together.
 */
#include "kit/StorageNoticePrefab.h"

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "kit/PopScale.h"

engine::Prefab StorageNoticePrefab::Make() {
    return {"StorageNotice", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                InterfaceKit::SetUpScreenCanvas(root, SORTING_ORDER);
                // Centred across the screen, with its anchor at 82% of the height.
                engine::Image* panel = InterfaceKit::MakePanel("Panel", root.GetTransform(),
                                                               Box::At({0.5f, 0.82f}, {0.0f, 0.0f}, {500.0f, 110.0f}),
                                                               engine::Color(0.35f, 0.08f, 0.06f, 0.94f), false);
                InterfaceKit::LabelStyle style;
                style.size = 22;
                InterfaceKit::MakeLabel("Label", panel->GetTransform(), Box::Fill(10.0f), TEXT, style);
                // On the panel rather than the root, so the canvas keeps its own scale.
                panel->GetGameObject().AddComponent<PopScale>()->scaleUpDuration = 0.25f;
            }};
}
