/*
 * Measures what pointer input costs on a populated canvas, once for a bare hit test and once for a
 * full press and release. Each benchmark builds its own Hud before the timed loop, so building the
 * objects is not counted. The Hud steps its engine once after placing everything, and the
 * benchmark then drives that engine's EventSystem directly.
 */
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Anchors and pivot all sit at the lower-left corner, so x and y are the offset from the parent's
// corner and w and h are the full size.
void Place(GameObject& o, float x, float y, float w, float h) {
    RectTransform& r = RequireRectTransform(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
}

// A HUD-like canvas of 300 elements: 20 panels, each with 7 buttons that carry a label.
struct Hud {
    Hud() {
        Log::SetEnabled(false);
        Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            GameObject* panel = GameObject::Create("Panel", &canvas->GetTransform());
            panel->AddComponent<Image>();
            // Four columns 135 apart and five rows 190 apart, leaving gaps of 5. Panel 6 is column
            // 2, row 1, at (270, 190).
            Place(*panel, static_cast<float>(p % 4) * 135, static_cast<float>(p / 4) * 190, 130, 185);
            for (int b = 0; b < 7; ++b) {
                GameObject* button = GameObject::Create("Button", &panel->GetTransform());
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                Place(*button, 5, 5 + static_cast<float>(b) * 25, 120, 22);
                GameObject* label = GameObject::Create("Label", &button->GetTransform());
                // The label covers its whole button, so it is taken out of hit testing to leave
                // the button as the target.
                label->AddComponent<Text>()->raycastTarget = false;
                Place(*label, 0, 0, 120, 22);
            }
        }
        engine.StepFixed();
    }
    // As a member it is constructed before the constructor's body runs, so the engine exists when
    // the first GameObject is created.
    Engine engine;
};

// The worst case: a point over the first panel's bottom button, found last in the walk.
void BM_HitTest300Elements(benchmark::State& state) {
    Hud hud;
    EventSystem& events = hud.engine.GetSubsystem<EventSystem>();
    GameObject* hit = nullptr;
    for (auto _ : state) {
        hit = events.Raycast({20, 10});
        benchmark::DoNotOptimize(hit);
    }
    // Checked after the loop, outside the timing, so that a miss is reported as an error instead
    // of a latency.
    if (!hit) state.SkipWithError("nothing hit");
}
BENCHMARK(BM_HitTest300Elements)->Unit(benchmark::kMicrosecond);

// A whole tap: press and release with their hit tests and the click.
void BM_Tap300Elements(benchmark::State& state) {
    Hud hud;
    EventSystem& events = hud.engine.GetSubsystem<EventSystem>();
    for (auto _ : state) {
        // The point falls in panel 10, which starts at (270, 380), and at (30, 120) within it: the
        // fifth button, spanning 105 to 127 in height. Both phases use the same pointer id and
        // point, so the release lands where the press did.
        events.ProcessPointer({0, {300, 500}, PointerPhase::Down});
        events.ProcessPointer({0, {300, 500}, PointerPhase::Up});
    }
}
BENCHMARK(BM_Tap300Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
