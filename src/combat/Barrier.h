#pragma once
// Closes a door the zombies come through. Its position is where they walk to and strike from;
// while its model stands the door is not walkable, and once the Health hides the model (it is
// authored to hide only the model) zombies stream through. Between levels a damaged barrier is
// repaired by the player walking into its trigger; the repair-all button repairs every one.
// Its maximum health follows the global barrier level.
// Bus: hears StartGameLevel (UnableToRebuild), EndGameLevel (AbleToRebuild), RebuildAllBarrier
// (RebuildBarrier), UpgradeBarrier (UpgradeBarrier); raises RebuildBarrier after a walk-in
// repair and UpgradeDefense after an upgrade. Clock: none of its own.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct BarrierData;
class Health;

class Barrier : public engine::Component {
public:
    // The walk-in repair counts only from this far inside the planks: closing the door on a
    // player who came from outside would lock them out of the base.
    static constexpr float REPAIR_INSIDE = 0.45f;

    engine::Ref<Health> health;
    engine::Ref<engine::GameObject> model;      // the standing planks
    engine::Ref<engine::GameObject> canvasFix;  // repair marker, shown while readyToFix
    const BarrierData* barrierData = nullptr;   // the design table, taken from the database on start
    bool showDebugBox = false;
    glm::vec3 halfSize{1.0f, 0.0f, 1.0f};  // spawn box half extents; x and z are used
    engine::Ref<engine::Transform> spawnBox;
    glm::vec3 randomPosInBox{0.0f};  // the last offset drawn
    bool readyToFix = false;
    engine::Color transBlueColor{0.0f, 0.0f, 1.0f, 0.5f};

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Maximum health from the barrier level: a barrier waiting for repair keeps its damage.
    void GetData();
    // A uniform point of the spawn box (its rotation is not applied), at the box's height.
    glm::vec3 GetRandomPositionInsideBox();

    void UnableToRebuild();
    void AbleToRebuild();
    // Full health, model back, marker hidden; raises nothing itself.
    void RebuildBarrier();
    void UpgradeBarrier();

private:
    void InitObserver();
    void ShowMarker(bool shown);
};
