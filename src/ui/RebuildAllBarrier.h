#pragma once
// The HUD button that repairs every barrier at once: for its price in diamonds, or after the
// basic tutorial for a rewarded video ("Rebuild_Barrier") when diamonds are short.
// Bus: hears DiamondChange; raises RebuildAllBarrier.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Observer.h"

class RebuildAllBarrier : public engine::Component {
public:
    engine::Ref<engine::Button> rebuildBtn;
    engine::Ref<engine::Text> rebuildCost;
    engine::Ref<engine::Image> iconCurrency;
    std::array<std::string, 2> icon;  // the diamond, the rewarded-video mark

    void Start() override;
    void OnEnable() override;
    void UIResponse();
    int Cost() const;

private:
    void OnDiamondChange(EventData data);
    void OnClick();
    void Rebuild();
    bool started = false;
};
