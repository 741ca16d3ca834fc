#pragma once
// The game's sprite names that the interface draws as shapes: any sprite whose name holds
// one of these words ("icon_coin", "btn_play") shows that shape.
#include <vector>

#include "engine/display/RenderWorld.h"

class GameIcons {
public:
    static std::vector<engine::RenderWorld::SpriteIcon> Table();
};
