#pragma once
// The no-internet overlay: it covers the screen while the start-up's connectivity watch
// finds no internet. Showing raises InternetMessage{false} on the router, hiding {true}, once
// per change. The interface kit supplies the template. Persistent; no bus events.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/korvane/Singleton.h"

namespace Korvane {

class InternetNotAvailable : public Korvane::Singleton<InternetNotAvailable> {
public:
    static constexpr const char* TITLE = "No internet connection";

    engine::Prefab overlayTemplate;
    engine::Ref<engine::GameObject> obj;

    void ShowLoading();
    void HideLoading();
    bool IsShown() const;

    // The template every instance without one of its own uses; belongs to the engine boot.
    static void SetDefaultTemplate(engine::Prefab prefab);
};

}  // namespace Korvane
