#pragma once
// Pairs the bones of two copies of one hierarchy by name and copies a pose from one to the
// other (the animated model onto its ragdoll).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class GameObject;
}

class CopyBones {
public:
    using Bones = std::vector<engine::Ref<engine::Transform>>;

    // Every transform of each hierarchy that is switched on below its root, each list sorted by
    // name with one comparison so equally named bones line up (ties keep hierarchy order). The
    // roots come first whatever their names and state, so a parked ragdoll still lists its bones
    // and "Model" pairs with "Ragdoll".
    static void CreateBonesArray(const engine::GameObject& source, const engine::GameObject& target, Bones& sourceBones,
                                 Bones& targetBones);
    // Local position, rotation and scale, element by element, for as many elements as the
    // source has; a shorter target (hierarchies that do not mirror) is logged and cut short.
    static void DoCopy(const Bones& sourceBones, const Bones& targetBones);
};
