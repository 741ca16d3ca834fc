/*
 * Copies skinned meshes from a limb object to another skeleton by matching bone names. The
 * one-argument AddLimb supplies objPlayer as the target; the other does the work, looking up each
 * bone with FindBone and returning the new objects. The source objects are left as they are, so
 * removing them is up to the caller.
 */
#include "combat/BoneJoins.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

engine::Transform* BoneJoins::FindBone(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (engine::Transform* child : root.Children())
        if (engine::Transform* found = FindBone(*child, name)) return found;
    return nullptr;
}

std::vector<engine::Ref<engine::GameObject>> BoneJoins::AddLimb(engine::GameObject& boneObj) {
    if (engine::GameObject* root = objPlayer.Get()) return AddLimb(boneObj, *root);
    engine::Log::Error("BoneJoins on " + GetGameObject().Path() + ": no objPlayer to join " + boneObj.Path() + " to.");
    return {};
}

std::vector<engine::Ref<engine::GameObject>> BoneJoins::AddLimb(engine::GameObject& boneObj,
                                                                engine::GameObject& rootObj) {
    std::vector<engine::SkinnedMeshRenderer*> limbs;
    // Gathered before any copy is made, so the copies cannot enter the loop even if the target
    // lies under boneObj.
    boneObj.GetComponentsInChildren(limbs, false);
    std::vector<engine::Ref<engine::GameObject>> made;
    made.reserve(limbs.size());
    engine::Transform& root = rootObj.GetTransform();
    for (const engine::SkinnedMeshRenderer* source : limbs) {
        if (!source->IsEnabled()) continue;
        engine::GameObject* copy = engine::GameObject::Create(source->GetGameObject().Name(), &root);
        auto* skinned = copy->AddComponent<engine::SkinnedMeshRenderer>();
        skinned->sharedMesh = source->sharedMesh;
        skinned->sharedMaterials = source->sharedMaterials;
        skinned->bones.reserve(source->bones.size());
        for (const engine::Ref<engine::Transform>& bone : source->bones) {
            const engine::Transform* b = bone.Get();
            // An unmatched bone still gets an entry, since a skinned mesh refers to its bones by
            // index and skipping one would shift all that follow.
            skinned->bones.emplace_back(b ? FindBone(root, b->GetGameObject().Name()) : nullptr);
        }
        made.emplace_back(copy);
    }
    return made;
}
