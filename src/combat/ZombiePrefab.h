#pragma once
// The zombie objects, built from their design records: the zombie state machine (an exploder's
// for the third kind), a Health that resets on activation and hides the whole object a moment
// after death (which frees it for the pool), the damage dealer (area for the exploder), a
// navigation agent, a capsule collider on "Enemies" with a kinematic body, the animator with
// the attack's hit frame, a humanoid model from the model kit with its death ragdoll, a red
// world-space health bar and a hit flash.
// Told apart at a glance: a green walker leaning with its arms out, a smaller purple runner, a
// swollen orange exploder that glows.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "combat/ZombieKind.h"
#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class AnimatorController;
}
class ZombieData;

class ZombiePrefab {
public:
    // The state machine every zombie plays: states and their clip lengths.
    static constexpr const char* WALK_STATE = "Walk";
    static constexpr const char* ATTACK_STATE = "Attack";
    static constexpr const char* CHEER_STATE = "Cheer";  // over a dead player
    static constexpr const char* DEAD_STATE = "Dead";
    static constexpr float ATTACK_SECONDS = 0.8f;
    static constexpr float HIT_FRAME = 0.5f;  // normalised time of the blow in the attack

    // Asset values of the zombie objects (how a body is made, not design data).
    static constexpr float COLLIDER_RADIUS = 0.35f;
    static constexpr float AGENT_RADIUS = 0.35f;
    static constexpr float DELAY_BEFORE_DESTRUCTION = 1.2f;  // real seconds a corpse stays
    static constexpr float BLAST_RADIUS = 2.5f;
    static constexpr float RAGDOLL_FALL_SECONDS = 0.35f;
    static constexpr float RAGDOLL_SINK_DEPTH = 0.6f;     // a body lying down is about this thick
    static constexpr float RAGDOLL_SINK_SECONDS = 0.6f;   // ends before DELAY_BEFORE_DESTRUCTION
    static constexpr float BAR_CLEARANCE = 0.3f;  // over the head
    static constexpr glm::vec2 BAR_SIZE{0.8f, 0.1f};
    static constexpr engine::Color BAR_COLOR = engine::Color::Hex(0xE74C3C);
    static constexpr float FLASH_SECONDS = 0.15f;
    static constexpr float FLASH_INTENSITY = 0.8f;

    // `data` is read when each instance is made and must stay loaded while instances live
    // (a zombie whose record is gone keeps its built values and logs it).
    static engine::Prefab Make(ZombieKind kind, ZombieData& data);
    // One prefab per loaded ZombieData record, in kind order; records past the third kind
    // are built as walkers, with an error in the log naming them.
    static void ForDesignData(std::vector<engine::Prefab>& out);
    static std::shared_ptr<engine::AnimatorController> Controller();
};
