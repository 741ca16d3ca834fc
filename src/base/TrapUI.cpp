/*
 * Switches two marker objects oppositely, skipping whichever reference is unset.
 */
#include "base/TrapUI.h"

void TrapUI::Init(bool isUnlocked) {
    if (engine::GameObject* o = notUnlockedUI.Get()) o->SetActive(!isUnlocked);
    if (engine::GameObject* o = unlockedUI.Get()) o->SetActive(isUnlocked);
}
