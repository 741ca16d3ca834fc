#pragma once
// The small notice that tells the player no rewarded video can be shown. Made from its
// template on first use, under this persistent object; each Show() restarts the time it
// stays up (timeDuration, real time). The interface kit supplies the template
// (kit/AdsNotAvailablePrefab); the template given to the type is used when the instance
// has none of its own. No bus events.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"
#include "foundation/korvane/Singleton.h"

namespace Korvane::Ads {

class AdsNotAvailable : public Korvane::Singleton<AdsNotAvailable> {
public:
    engine::Prefab popupTemplate;
    engine::Ref<engine::GameObject> obj;
    float timeDuration = 1.0f;
    engine::rx::Subscription timer;

    void Show();
    void Hide();

    bool IsShown() const;
    int ShowCount() const { return showCount; }

    // The template every instance without one of its own uses; belongs to the engine boot.
    static void SetDefaultTemplate(engine::Prefab prefab);

private:
    void OnTimer(const int64_t& tick);

    int showCount = 0;
    bool warnedNoTemplate = false;
};

}  // namespace Korvane::Ads
