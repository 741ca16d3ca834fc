#pragma once
// The abstract gameplay of a scene: whether a level is being played, and the four steps the
// driver (GPExecutor) turns the scene's hooks into. The concrete gameplay of an environment
// derives from it. Registers itself as the scene's gameplay object when it wakes.
// Bus: raises nothing itself; the concrete gameplay raises and hears the level events.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class GPBase : public engine::Component {
public:
    engine::Event<> onStartGame;  // a level starts
    engine::Event<> onEndGame;    // a level ends
    // True from the start of a level until its end; read by the spawner, stations, pads, interface.
    bool IsInGameplay = false;

    virtual void OnInitializationGame() {}
    // IsInGameplay := true, then onStartGame.
    virtual void OnStartGame();
    // IsInGameplay := false, then onEndGame.
    virtual void OnEndGame();
    virtual void CheckGameLogic() {}
    // Switches the drone on once it is unlocked; the concrete gameplay owns the drone.
    virtual void DroneUnlockedCheck() {}

    void Awake() override;
    void OnDestroy() override;
};
