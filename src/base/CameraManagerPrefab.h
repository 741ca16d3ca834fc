#pragma once
// The camera rig of the gameplay: the main camera, the player's virtual camera (live, with
// its zoom) and the end-of-level one, under the CameraManager. The player's camera looks down
// at PITCH_DEGREES and stands far enough back to frame VIEW_WIDTH metres across a portrait
// 540 x 960 screen at the player; it follows `follow`, or the scene's player (CameraManager).
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}

class CameraManagerPrefab {
public:
    static constexpr float VIEW_WIDTH = 24.0f;     // metres across the screen at the player: a room and its doors
    static constexpr float PITCH_DEGREES = 55.0f;  // down from the horizon
    static constexpr float FIELD_OF_VIEW = 40.0f;  // vertical, degrees
    static constexpr float PORTRAIT_ASPECT = 540.0f / 960.0f;
    static constexpr float FOLLOW_DAMPING = 0.2f;   // seconds
    static constexpr float END_GAME_CLOSER = 0.6f;  // the end camera's distance, of the player one's

    // From the camera to the player along the view.
    static float FramingDistance();
    static engine::Prefab Make(engine::Transform* follow = nullptr);
};
