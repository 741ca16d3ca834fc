#pragma once
// The platform's tracking-consent prompt. This platform has none to ask, so starting it
// only marks it initialised one frame later, as the prompt's answer would arrive.
// Persistent (kept across scene loads); no bus events.
#include "foundation/korvane/Singleton.h"

namespace Korvane {

class AppTrackingTransparency : public Korvane::Singleton<AppTrackingTransparency> {
public:
    bool initialized = false;

    // Once; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized; }

private:
    bool started = false;
};

}  // namespace Korvane
