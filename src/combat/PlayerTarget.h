#pragma once
// Where the zombies find the player they hunt: its Health, whose object's position is the
// player's. The scene's PlayerController when one is registered; otherwise a Health registered
// here stands in (tests and benchmarks without a whole player).
class Health;

class PlayerTarget {
public:
    // The player's Health, or null when there is neither a player nor a stand-in.
    static Health* GetHealth();
    // Null clears.
    static void Register(Health* health);
};
