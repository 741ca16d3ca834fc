#pragma once
// Small builders for interface tests: a screen-space canvas and elements placed in screen
// pixels (x, y of the lower-left corner, width, height) on it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* c = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    c->FitToScreen();
    return c;
}

// Pinned to the parent's lower-left corner; on a canvas of scale 1 the values are pixels.
inline engine::RectTransform& Place(engine::GameObject& o, float x, float y, float w, float h) {
    engine::RectTransform& r = engine::RequireRectTransform(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return r;
}

inline engine::GameObject* MakeImage(const std::string& name, engine::Transform& parent, float x, float y, float w,
                                     float h) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent);
    o->AddComponent<engine::Image>();
    Place(*o, x, y, w, h);
    return o;
}

struct Clicks {
    int count = 0;
};

inline engine::Button* MakeButton(const std::string& name, engine::Transform& parent, float x, float y, float w,
                                  float h, Clicks* clicks = nullptr) {
    engine::GameObject* o = MakeImage(name, parent, x, y, w, h);
    auto* b = o->AddComponent<engine::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++clicks->count; });
    return b;
}

}  // namespace testing_support
