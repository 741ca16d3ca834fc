#pragma once
// Markers that keep their object across scene loads.
#include "engine/core/Component.h"

namespace Korvane {

class DDOL : public engine::Component {
public:
    void Awake() override;
};

class DontDestroyOnLoadObject : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Korvane
