/*
 * On enabling, applies both lists first and then hides again the pop-ups that lead to a room
 * already open, so the second pass must follow CheckGOStatus.
 */
#include "base/RoomObject.h"

#include "base/Blocker.h"

void RoomObject::OnEnable() {
    const engine::GameObject* ref = refObject.Get();
    if (!ref || !ref->ActiveInHierarchy()) return;
    CheckGOStatus();
    for (const engine::Ref<engine::GameObject>& o : popUpObjects) {
        engine::GameObject* object = o.Get();
        const Blocker* b = object ? object->GetComponent<Blocker>() : nullptr;
        // An entry without a Blocker, or whose Blocker names no next room, stays shown.
        const engine::GameObject* next = b ? b->nextRoom.Get() : nullptr;
        if (next && next->ActiveInHierarchy()) object->SetActive(false);
    }
}

void RoomObject::CheckGOStatus() {
    SetObjectsActive(popUpObjects, true);
    SetObjectsActive(hiddenObjects, false);
}

void RoomObject::SetObjectsActive(const std::vector<engine::Ref<engine::GameObject>>& list, bool active) {
    for (const engine::Ref<engine::GameObject>& o : list)
        if (engine::GameObject* object = o.Get()) object->SetActive(active);
}
