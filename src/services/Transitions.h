#pragma once
// The circular screen transition: FadeIn closes the view to black in 1 s (quadratic ease-in)
// and then runs its action (the gameplay's replay reloads the scene there); FadeOut opens it
// again over 10 s (quadratic ease-out); a newly started scene opens by itself.
// `circle` is the opening's scale (1 open, 0 closed). The view outside the opening is drawn
// as black bands, two per row, around a circle of that scale (the renderer has no masks);
// they are laid out only while the overlay shows, and take no taps.
// Scene singleton. No bus events; real time.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Singleton.h"

class Transitions : public Singleton<Transitions> {
public:
    static constexpr float CLOSE_SECONDS = 1.0f;
    static constexpr float OPEN_SECONDS = 10.0f;
    // The opening at scale 1 is this many times the screen's half diagonal, so the view is
    // clear well before the slow tail of the opening ends.
    static constexpr float FULL_OPENING = 3.0f;

    engine::Ref<engine::Transform> circle;
    engine::Ref<engine::GameObject> transitionObject;
    // The black bands, left and right of the opening, row by row from the top.
    std::vector<engine::Ref<engine::RectTransform>> bands;

    void FadeIn(std::function<void()> actionComplete = {});
    void FadeOut(std::function<void()> onOpened = {});

    bool IsShown() const;
    // The opening's scale now, 1 without a circle.
    float Opening() const;

    void Start() override;
    void Update() override;

private:
    void Show();
    void LayOutBands();
    // Without an overlay (a scene that has none) the action still runs, a frame later.
    void NextFrame(std::function<void()> action);

    engine::Tween tween;
    float laidOutAt = -1.0f;
};
