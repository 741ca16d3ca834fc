/*
 * Builds a root with a Transitions component and a child canvas holding the circle and the bands,
 * then gives the component references to all of them. Circle and bands are siblings, so scaling
 * the circle does not by itself scale the bands.
 */
#include "kit/TransitionsPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "kit/InterfaceKit.h"
#include "services/Transitions.h"

engine::Prefab TransitionsPrefab::Make() {
    return {"Transitions", [](engine::GameObject& root) {
                using Box = InterfaceKit::Box;
                auto* transitions = root.AddComponent<Transitions>();
                engine::Canvas* canvas = InterfaceKit::MakeScreenCanvas("Overlay", SORTING_ORDER, &root.GetTransform());
                engine::GameObject& overlay = canvas->GetGameObject();
                transitions->transitionObject = &overlay;
                engine::GameObject* circle = InterfaceKit::MakeElement("Circle", overlay.GetTransform(), Box::Fill());
                // A new scene opens from closed.
                circle->GetTransform().SetLocalScale(glm::vec3(0.0f));
                transitions->circle = &circle->GetTransform();
                // Two bands for each of the 64 rows, 128 in all.
                transitions->bands.reserve(static_cast<size_t>(ROWS) * 2);
                for (int row = 0; row < ROWS; ++row)
                    for (const char* side : {"L", "R"}) {
                        // Left comes before right, so row r has its bands at indices 2r and 2r +
                        // 1: row 3 gives 6 and 7.
                        engine::Image* band = InterfaceKit::MakePanel(
                            "Band" + std::to_string(row) + side, overlay.GetTransform(),
                            Box::At({0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}), engine::Color::Black(), false);
                        transitions->bands.emplace_back(band->GetGameObject().GetComponent<engine::RectTransform>());
                    }
            }};
}
