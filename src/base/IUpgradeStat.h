#pragma once
// One upgrade sold at a station: the stored level it keeps, its cap in this environment, its
// price table, the bus event a purchase raises and the button's label. Implemented by the
// component beside each UpgradeButton; `UpgradeLevel` is the authority once Init has run, and
// LoadData is the one place that writes it back to the stored progress.
// A stored level past the environment's cap reads as the cap (nothing is sold past it) and
// is kept as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EventID.h"

class MapObjectLevelLimitation;

class IUpgradeStat {
public:
    ::EventID EventID = ::EventID::None;  // raised after a purchase
    std::string Description;              // the button's label
    int32_t LevelMax = 1;                 // the shown level (from 1) at which it is complete here
    int32_t CurLevelUI = 0;               // the level the button shows
    int32_t GoldCost = 0;                 // price of the next level
    int32_t UpgradeLevel = 0;             // the level held (stored levels count from 0)
    bool IsInit = false;

    virtual void Init() = 0;
    virtual void LoadData() = 0;
    virtual void UpgradeSuccess() = 0;

protected:
    ~IUpgradeStat() = default;

    // The running map's caps, or nullptr with an error naming `who` (every cap then reads 1:
    // nothing is sold).
    static const MapObjectLevelLimitation* Caps(const char* who);
    // CurLevelUI := `shown`, held at LevelMax; below the cap GoldCost := `(*costs)[index]`. No
    // table (no design data) or one without that entry logs which and sells nothing more
    // (shown as complete; the content check refuses such tables, so only a hand-edited
    // design file gets here).
    void ShowLevel(int32_t shown, const std::vector<int32_t>* costs, int32_t index, const char* table);
};
