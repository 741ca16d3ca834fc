/*
 * Splits the reward in two: Open only stores the unlock, and Claim has the gameplay, if there is
 * one, check it.
 */
#include "base/DroneChest.h"

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "gameplay/GPBase.h"

void DroneChest::Open() { PlayerSave::SetIsDroneUnlocked(true); }

void DroneChest::Claim() {
    if (GPBase* gameplay = Tamsk::Utilities::Gameplay()) gameplay->DroneUnlockedCheck();
}
