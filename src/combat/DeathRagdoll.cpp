/*
 * Swaps the model for the ragdoll and back, and tells listeners by events. The bone lists have to
 * be paired before a pose is copied, in Awake or on the first death. ActiveOriginal undoes the
 * swap but leaves activeCount alone, so a second death needs canActiveMultipleTimes.
 */
#include "combat/DeathRagdoll.h"

#include "engine/core/Transform.h"

void DeathRagdoll::Awake() {
    if (preCopyBones) BuildBones();
}

void DeathRagdoll::OnDisable() {
    if (engine::GameObject* r = ragdoll.Get()) r->SetActive(false);
}

void DeathRagdoll::BuildBones() {
    engine::GameObject* from = original.Get();
    engine::GameObject* to = ragdoll.Get();
    if (from && to) CopyBones::CreateBonesArray(*from, *to, originalBones, ragdollBones);
}

bool DeathRagdoll::ActiveRagdoll(const std::string& deathReason) {
    if (activeCount > 0 && !canActiveMultipleTimes) return false;
    engine::GameObject* model = original.Get();
    engine::GameObject* body = ragdoll.Get();
    if (!model || !body) return false;
    model->SetActive(!disableOriginal);
    if (activeCount == 0 && copyBone && !preCopyBones) BuildBones();
    engine::Transform& bodyT = body->GetTransform();
    // Local values give the same world pose only under the same parent, so the ragdoll joins the
    // model's parent before the copy.
    bodyT.SetParent(model->GetTransform().GetParent());
    if (copyBone) CopyBones::DoCopy(originalBones, ragdollBones);
    bodyT.SetParent(GetTransform().GetParent(), true);
    body->SetActive(true);
    onActiveRagdoll.Invoke();
    onDeath.Invoke(deathReason);
    ++activeCount;
    return true;
}

bool DeathRagdoll::ActiveOriginal() {
    if (engine::GameObject* r = ragdoll.Get()) r->SetActive(false);
    if (engine::GameObject* m = original.Get()) m->SetActive(true);
    onActiveOriginal.Invoke();
    return true;
}
