#pragma once
// A full-screen overlay a persistent service keeps: made from its template (or the default
// template given for the kind) under the service's object on first use, then shown and hidden.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace Korvane {

class ServiceOverlay {
public:
    // False (with one warning) when there is no template to make it from.
    static bool Ensure(engine::Ref<engine::GameObject>& obj, const engine::Prefab& own, const engine::Prefab& fallback,
                       engine::Transform& parent, const char* owner);
    static bool IsShown(const engine::Ref<engine::GameObject>& obj);
    static void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown);
};

}  // namespace Korvane
