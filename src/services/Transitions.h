#pragma once
// The screen transition: FadeIn closes the view (the gameplay's replay reloads the scene in
// its action), FadeOut opens it again; a newly started scene opens by itself.
// PLACEHOLDER: the circular overlay is not drawn yet; both calls run their action on the
// next frame. The scenes work replaces this with the circle's scale tweens (1 s closing
// with a quadratic ease-in, 10 s opening with a quadratic ease-out) over `transitionObject`.
// Scene singleton. No bus events; real time.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/Singleton.h"

class Transitions : public Singleton<Transitions> {
public:
    engine::Ref<engine::Transform> circle;
    engine::Ref<engine::GameObject> transitionObject;

    void FadeIn(std::function<void()> actionComplete = {});
    void FadeOut(std::function<void()> onOpened = {});

protected:
    void Start() override;

private:
    void NextFrame(std::function<void()> action);
};
