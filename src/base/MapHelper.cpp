/*
 * Gathers the markers below this object and switches them together. Markers added later are left
 * out until the list is gathered again.
 */
#include "base/MapHelper.h"

#include "engine/core/GameObject.h"

void MapHelper::GetAllRedundantObject() {
    std::vector<Objects*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    objectsList.assign(found.begin(), found.end());
}

void MapHelper::SetActiveTrueAll(bool isActive) {
    for (const engine::Ref<Objects>& o : objectsList)
        if (Objects* marker = o.Get()) marker->GetGameObject().SetActive(isActive);
}
