#pragma once
// The price display of a blocker: the remaining price and a fill of what has landed. It counts
// coins when they land, so it runs behind the blocker's goldReceived by the coins in flight;
// the one that brings the count to the price runs the blocker's action (the room opens).
// SetBlockerStatus shows or hides the display together with the blocker's trigger.
// Bus: none. Clock: none (counts as coins land).
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class Image;
class Text;
}  // namespace engine

class BlockerUI : public engine::Component {
public:
    engine::Ref<engine::Transform> goldFlyDes;  // where the coins land
    engine::Ref<engine::Image> goldRequiredFill;
    engine::Ref<engine::Text> goldRequiredText;  // the remaining price
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Collider> boxCollider;  // the blocker's trigger, switched with the display
    int32_t goldRequire = 0;
    int32_t goldReceivedUI = 0;  // coins landed

    void Init(int32_t goldReceived, int32_t goldRequired, int32_t goldRemain);
    // One coin landed; `action` runs when the count reaches the price.
    void UIUpdate(const std::function<void()>& action);
    void SetBlockerStatus(bool isActive);

private:
    void Show(int32_t remain);
};
