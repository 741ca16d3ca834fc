#pragma once
// A row of stars: the first `amount` show the filled sprite, the rest the empty one.
// No bus events; no clock.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class StarDisplay : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> star;
    std::vector<std::string> img{"icon_star_filled", "icon_star_empty"};  // [0] filled, [1] empty

    void GetActiveStar(int amount);
};
