#pragma once
// Authoring aid: collects every Objects marker under it and switches them together. Nothing
// calls it while the game runs.
#include <vector>

#include "base/Objects.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MapHelper : public engine::Component {
public:
    std::vector<engine::Ref<Objects>> objectsList;

    void GetAllRedundantObject();
    void SetActiveTrueAll(bool isActive);
};
