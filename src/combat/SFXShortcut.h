#pragma once
// A sound for bindings (a weapon's fire event, a scene's music): Play, Stop and Restart
// forward to the AudioManager. No bus events.
#include "combat/AudioType.h"
#include "engine/core/Component.h"

class SFXShortcut : public engine::Component {
public:
    AudioType audioType = AudioType::None;
    bool canReplayWhilePlaying = true;
    bool playOnStart = false;  // a scene's music

    void Start() override;
    void Play();
    void Stop();
    void Restart();
};
