#pragma once
// One of a pair of teleport pads. The player walking onto an open pad is carried to the
// partner: the game pauses, the screen blacks out for a second, the player appears on the
// partner pad and walks off it, the game resumes (2 real seconds in all). Each pad has a gate
// that rises to close it and sinks to open it; a raised gate is a navigation obstacle over
// the pad, so the surface is rebuilt after the moves that matter to walkers. A pad opens only
// while its partner is present (its room open); after a transfer during a level both gates
// stay up until the level ends. The arrival pad's trigger is off for the whole transfer.
// Bus: raises EnterTeleport, ExitTeleport; hears EndGameLevel. Clock: real time throughout.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine
class UITeleport;

class Teleport : public engine::Component {
public:
    static constexpr float GATE_UP_HEIGHT = 0.3f;
    static constexpr float GATE_DOWN_HEIGHT = -0.25f;
    static constexpr float GATE_SECONDS = 0.5f;
    static constexpr float BLACK_OUT_SECONDS = 1.0f;
    static constexpr float FADE_OUT_SECONDS = 1.0f;
    static constexpr float WALK_OUT_SECONDS = 0.5f;
    static constexpr float ARRIVAL_YAW = 180.0f;

    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Transform> gate;
    engine::Ref<engine::Transform> movePos;
    engine::Ref<UITeleport> uiTeleport;
    engine::Ref<Teleport> otherTeleport;
    bool isGateUp = false;
    int32_t id = 0;  // the layout's pad id

    // `action` runs when the gate has arrived (none when empty).
    engine::Tween GateUp(float duration, std::function<void()> action = {});
    engine::Tween GateDown(float duration, std::function<void()> action = {});
    void EnterTeleport();
    void InsideTeleport();
    void ExitTeleport();
    void TeleportSequence();
    void OnObjectActive();
    void OnEndGameLevel();

    // The partner is present and this pad's gate is down: walking on carries the player.
    bool IsOpen() const;
    // A transfer from or to this pad is running.
    bool IsTransferring() const { return transferring; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Tween MoveGate(float height, float duration, std::function<void()> action);
    void RequestRebuild();

    engine::Tween gateTween;
    engine::Sequence walkOut;
    engine::Tween step;
    bool transferring = false;
};
