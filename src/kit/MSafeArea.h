#pragma once
// Fits its element to the screen's safe area (no notch or rounded corner covers it) by
// setting the rectangle's anchors, again whenever the screen size, safe area or
// orientation changes. ConformX / ConformY off keep the full width / height. An element
// without a rectangle is logged and removed.
// No bus events; checks once a frame.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

class MSafeArea : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Panel;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    glm::ivec2 LastScreenSize{0, 0};
    engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;
    glm::vec2 currentResolution{0.0f};
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;

    void Refresh();

    void Start() override;
    void Update() override;  // public: the engine finds per-frame hooks by their access

private:
    void ApplySafeArea(engine::Rect r);
};
