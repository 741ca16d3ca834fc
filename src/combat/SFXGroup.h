#pragma once
// One sound source shared by many buttons (their SFXChild), played directly, outside the
// AudioManager. No bus events.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SFXGroup : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;

    void Play();
};
