/*
 * Leaves the stars untouched while fewer than two sprite names are set, and skips empty star
 * references.
 */
#include "kit/StarDisplay.h"

void StarDisplay::GetActiveStar(int amount) {
    if (img.size() < 2) return;
    for (size_t i = 0; i < star.size(); ++i)
        if (engine::Image* s = star[i].Get()) s->SetSprite(static_cast<int>(i) < amount ? img[0] : img[1]);
}
