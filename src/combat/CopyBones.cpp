/*
 * Turns two transform trees into lists matched by index, then writes local poses from one list to
 * the other. CreateBonesArray fills both lists by the same walk and the same sort, which is the
 * whole of the pairing; DoCopy trusts the index and compares no names.
 */
#include "combat/CopyBones.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace {

// Only children are tested for being switched on, so the root is taken in either state, while a
// switched-off child drops its whole subtree.
void Collect(engine::Transform& t, CopyBones::Bones& out) {
    out.emplace_back(&t);
    for (engine::Transform* child : t.Children())
        if (child->GetGameObject().ActiveSelf()) Collect(*child, out);
}

// The root stays first.
void SortByName(CopyBones::Bones& bones) {
    if (bones.size() < 2) return;
    // Model, Spine, Arm comes out as Model, Arm, Spine.
    std::stable_sort(bones.begin() + 1, bones.end(),
                     [](const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
                         return a->GetGameObject().Name() < b->GetGameObject().Name();
                     });
}

}  // namespace

void CopyBones::CreateBonesArray(const engine::GameObject& source, const engine::GameObject& target, Bones& sourceBones,
                                 Bones& targetBones) {
    sourceBones.clear();
    targetBones.clear();
    Collect(const_cast<engine::GameObject&>(source).GetTransform(), sourceBones);
    Collect(const_cast<engine::GameObject&>(target).GetTransform(), targetBones);
    SortByName(sourceBones);
    SortByName(targetBones);
}

void CopyBones::DoCopy(const Bones& sourceBones, const Bones& targetBones) {
    if (targetBones.size() < sourceBones.size())
        engine::Log::Error("CopyBones: the target has " + std::to_string(targetBones.size()) + " bones, the source " +
                           std::to_string(sourceBones.size()) + "; only the first " +
                           std::to_string(targetBones.size()) + " are copied");
    // A longer target is cut without a log: with 10 source and 12 target bones, the last 2 keep
    // their pose.
    const size_t n = std::min(sourceBones.size(), targetBones.size());
    for (size_t i = 0; i < n; ++i) {
        const engine::Transform* from = sourceBones[i].Get();
        engine::Transform* to = targetBones[i].Get();
        // An empty reference skips its own pair; later pairs keep their index.
        if (!from || !to) continue;
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
        to->SetLocalScale(from->LocalScale());
    }
}
