#pragma once
// Sizes the tween library's pools once, when enabled (scene values), and kills every
// running tween when it is destroyed (its scene goes). No bus events.
#include "engine/core/Component.h"

class TweenSettings : public engine::Component {
public:
    int tweenersCapacity = 500;
    int sequencesCapacity = 50;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};
