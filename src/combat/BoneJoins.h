#pragma once
// Moves skinned limbs onto another skeleton: each active skinned mesh under a bone object is
// copied under the root object (same name, shared mesh and materials), its bones replaced by
// the root's transforms of the same names (depth-first, the root itself first); a bone whose
// name the root lacks is left unbound.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class BoneJoins : public engine::Component {
public:
    engine::Ref<engine::GameObject> objPlayer;  // the object whose skeleton receives the limbs

    std::vector<engine::Ref<engine::GameObject>> AddLimb(engine::GameObject& boneObj);
    std::vector<engine::Ref<engine::GameObject>> AddLimb(engine::GameObject& boneObj, engine::GameObject& rootObj);

    // The first transform named `name` under `root`, depth-first with the root first; null when none.
    static engine::Transform* FindBone(engine::Transform& root, const std::string& name);
};
