#pragma once
// The minimal rating popup: "rate us" opens the store link and hides it, "later" hides it.
// No bus events.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Korvane {

class RateGame : public engine::Component {
public:
    std::string storeLink;
    engine::Ref<engine::GameObject> ratePopup;

    void RateUs();
    void Later();
};

}  // namespace Korvane
