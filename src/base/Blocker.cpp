#include "base/Blocker.h"

#include <string>

#include "engine/ui/Text.h"

void Blocker::ShowPrice() {
    if (engine::Text* t = priceText.Get()) t->SetText(std::to_string(GoldRemain()));
}

void Blocker::Start() { ShowPrice(); }
