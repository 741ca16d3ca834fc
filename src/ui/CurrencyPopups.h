#pragma once
// A floating "+n" rises from the gold or diamond counter whenever a total grows (a piece
// banked, a reward paid); spending shows nothing.
// Bus: hears GoldChange, DiamondChange (parameter form: the new total).
#include <cstdint>

#include "engine/core/Component.h"
#include "foundation/Observer.h"

class CurrencyPopups : public engine::Component {
public:
    void Start() override;

private:
    void OnGold(EventData data);
    void OnDiamond(EventData data);
    int32_t gold = 0;
    int32_t diamond = 0;
};
