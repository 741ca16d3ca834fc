#pragma once
// Lays its active children (with a RectTransform) out in a row, left to right, inside its
// padding. Children keep their own width unless childControlWidth with childForceExpandWidth
// shares the row out equally; with force-expand alone the spare room is shared between the
// slots and each child is aligned in its slot. childScaleWidth/Height count a child's scale
// (a tab popping up pushes its neighbours). The event system re-lays it whenever its children
// or settings changed, before input and after LateUpdate; LayoutNow does it at once.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class EventSystem;

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class HorizontalLayoutGroup final : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    void LayoutNow();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    void LayoutIfChanged();
    uint64_t Signature() const;

    uint64_t laidOut = 0;
};

}  // namespace engine
