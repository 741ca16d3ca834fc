#pragma once
// The in-game screen of a portrait phone: currency counters and the add-gold button at the top,
// the level progress bar and the environment progress under them, the play button and the
// rebuild-all button above the stick area, the settings, the victory banner, the game-over
// panel, the inventory button, and the on-screen joystick over the lower part of the screen.
// Element names are stable: the console and the bot click them ("PlayButton", "NoThanks", ...).
#include "engine/core/Scene.h"

class UIManager;

namespace engine {
class Joystick;
}

class HudPrefab {
public:
    struct Parts {
        UIManager* manager = nullptr;
        engine::Joystick* joystick = nullptr;
    };
    static Parts Build(engine::Scene& scene);
};
