#pragma once
// The game's track table (one source per sound, shared where two sounds never overlap: the
// player's death and revival, the chest's three) from the synthesised clips, and the scene's
// audio object: the AudioController and the background music.
#include "combat/AudioType.h"

namespace engine {
class Scene;
}
class AudioManager;

class AudioManagerPrefab {
public:
    // One sound: its type, clip, the source it plays on and whether it loops.
    struct Track {
        AudioType type;
        const char* clip;
        const char* source;  // sounds naming one source share it
        bool loop;
    };

    // Fills the manager's tracks (sources as children of its object).
    static void AddTracks(AudioManager& manager);
    static void BuildSceneAudio(engine::Scene& scene);
    // The manager with the game's tracks, made now if there is none (tests, tools).
    static AudioManager* Install();
};
