/*
 * Hands its own object to the BoneJoins beside it as the limb source, once, on waking.
 */
#include "combat/AutoJoin.h"

#include "combat/BoneJoins.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void AutoJoin::Awake() {
    engine::GameObject& self = GetGameObject();
    BoneJoins* joins = self.GetComponent<BoneJoins>();
    engine::GameObject* target = joins ? joins->objPlayer.Get() : nullptr;
    if (!target) {
        engine::Log::Error("AutoJoin on " + self.Path() + ": needs a BoneJoins with an objPlayer on its object.");
        return;
    }
    joins->AddLimb(self, *target);
    // Comes last, since AddLimb reads the meshes and bones under this object.
    engine::Destroy(&self);
}
