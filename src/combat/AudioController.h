#pragma once
// Plays the sounds of game events through the AudioManager, each once at a time (not
// replayed while it still plays), without delay or fade.
// Hears: Dead, Revive, RebuildBarrier, RebuildAllBarrier, EndGameLevel. Raises nothing.
#include "engine/core/Component.h"
#include "foundation/Observer.h"

class AudioController : public engine::Component {
public:
    void Start() override;

private:
    void OnDead(EventData data);
    void OnRevive(EventData data);
    void OnRebuildBarrier(EventData data);
    void OnRebuildAllBarrier(EventData data);
    void OnEndGameLevel(EventData data);
};
