#pragma once
// Sits on a room (or on something that belongs to one) and follows its activity: when it is
// enabled while its reference object is active, it shows its pop-up objects and hides its
// hidden ones; a pop-up blocker whose room is already open does not come back.
// Bus: none. Clock: none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class RoomObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> refObject;
    std::vector<engine::Ref<engine::GameObject>> popUpObjects;  // shown when it is enabled
    std::vector<engine::Ref<engine::GameObject>> hiddenObjects;  // hidden when it is enabled

    void OnEnable() override;
    // Shows the pop-up list and hides the hidden list.
    void CheckGOStatus();
    static void SetObjectsActive(const std::vector<engine::Ref<engine::GameObject>>& list, bool active);
};
