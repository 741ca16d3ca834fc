#pragma once
// Faces the way the camera faces (not toward the camera): after the frame step it looks along
// the camera's forward direction. Takes the main camera when it starts, if told to.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Billboard : public engine::Component {
public:
    bool useMainCameraOnInit = true;
    engine::Ref<engine::Transform> cam;

    void Start() override;
    void LateUpdate() override;
};
