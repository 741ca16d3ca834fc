#pragma once
// The guard's outfit: a guard at level L wears the design data's upgradeMaterials[L - 1] (the
// materials are defined with the guard's figure, one flat colour per level).
// Bus: none. Clock: none.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class GuardSkin : public engine::Component {
public:
    engine::Ref<engine::Renderer> skinnedMesh;  // the figure's clothes

    void GetMaterialData(int32_t lev);
};
