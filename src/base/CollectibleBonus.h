#pragma once
// The end-of-level bonus: when a wave is cleared it throws diamonds where the last zombie
// died, as many as the level's entry of the currency bonus table (3 past its end).
// Bus: hears EndGameLevel. Clock: game time (the hop).
#include "base/CollectibleDrop.h"

class CollectibleBonus : public CollectibleDrop {
public:
    static constexpr float BONUS_SPREAD = 0.3f;
    static constexpr int32_t DIAMONDS_PAST_TABLE = 3;

    void Start() override;
    void OnEndGameLevel();
};
