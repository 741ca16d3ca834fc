#pragma once
// Where the zombies find the player they hunt: its Health, whose object's position is the
// player's. Placeholder seam until PlayerController lands (branch combat): whoever builds the
// player registers its Health here (tests register a stand-in). That work replaces the body of
// GetHealth with the Health of Tamsk::Utilities::Player() and drops Register.
class Health;

class PlayerTarget {
public:
    // The registered Health, or null when none is registered or it is gone.
    static Health* GetHealth();
    // Null clears.
    static void Register(Health* health);
};
