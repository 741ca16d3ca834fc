#pragma once
// The large picture of the skin on show in the skins tab: only its model is on, in the
// unlocked material with the sparkle once it is the player's, locked otherwise; under it the
// skin's description.
// No bus events; no clock.
#include <array>
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIPreviewSkin : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> skins;  // by skin id
    std::array<engine::Color, 2> mat{};             // unlocked, locked
    engine::Ref<engine::GameObject> sparkle;
    engine::Ref<engine::Text> textDesc;

    void DisplaySkin(const SkinData& skin, SkinState state);

    int ShownSkin() const { return shownSkin; }
    bool ShownLocked() const { return shownLocked; }

private:
    int shownSkin = -1;
    bool shownLocked = false;
};
