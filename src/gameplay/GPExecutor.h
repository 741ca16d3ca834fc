#pragma once
// The driver of the game loop: when the scene starts it initialises the gameplay, every frame
// it runs the gameplay's logic (paused frames too, with zero elapsed time), and it owns pause,
// resume and replay. Start it before the interface components, so that the gameplay's
// listeners of the level events run first (they advance the stored level that others show).
// Clock: pause sets the game time scale to 0, resume back to 1; a resume ends any number of pauses.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/Singleton.h"
#include "gameplay/GPBase.h"

class GPExecutor : public Singleton<GPExecutor> {
public:
    engine::Ref<GPBase> gameplay;
    engine::Event<> onInitializationDone;
    engine::Event<> onPauseGame;
    engine::Event<> onResumeGame;
    bool IsPause = false;

    void Start() override;
    void Update() override;

    // The play button's action: the gameplay starts a level.
    void StartGame();
    void PauseGame();
    void ResumeGame();
    // Closes the transition overlay, and when it has closed reloads the scene.
    void Replay();
    // Empties the event bus, then loads the active scene again by its build index.
    static void ReloadScene();
};
