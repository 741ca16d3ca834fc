#pragma once
// A tab of a tab row: when its toggle turns on it grows to scaleOnSelect and shows the
// selected sprite, when off it shrinks back and shows the other; the row (hg) is laid out
// again at every step so its neighbours make room. It also runs once each time the tab is
// shown, with the toggle's state.
// No bus events. Real time (0.5 s).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

class UITabToggle : public engine::Component {
public:
    static constexpr float SCALE_SECONDS = 0.5f;

    engine::Ref<engine::Toggle> toggle;  // the toggle on this object when unset
    glm::vec3 scaleOnSelect{1.1f};
    engine::Ref<engine::Image> curImg;
    engine::Ref<engine::HorizontalLayoutGroup> hg;
    std::vector<std::string> img;  // [0] selected, [1] not selected

    void OnToggleValueChange(bool value);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Tween tween;
};
