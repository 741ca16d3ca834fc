#pragma once
// A station kind: which buttons a station's group holds and the bus event after which it
// refreshes them (None: it listens to nothing of its own). Implemented by the component
// beside each UpgradeInMap.
#include "foundation/EventID.h"

class IUpgradeInMap {
public:
    ::EventID EventID = ::EventID::None;

    // Sets EventID.
    virtual void Init() = 0;
    // Refreshes the buttons, in field order.
    virtual void LoadData() = 0;

protected:
    ~IUpgradeInMap() = default;
};
