#pragma once
// Two small scene components for a scene's display: NeverSleep keeps the screen from
// sleeping once it starts; TargetFPS turns vertical sync off and sets the frame rate as it
// wakes. No bus events.
#include "engine/core/Component.h"

namespace Korvane {

class NeverSleep : public engine::Component {
public:
    void Start() override;
};

class TargetFPS : public engine::Component {
public:
    int fps = 60;
    void Awake() override;
};

}  // namespace Korvane
