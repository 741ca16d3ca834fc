#pragma once
// A model deformed by bones (characters). Bones are transforms of the character's hierarchy;
// the ragdoll swap copies their local poses. Headless no skinning happens.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
    std::string sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
};

}  // namespace engine
