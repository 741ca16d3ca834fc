#pragma once
// The navigation surface of the scene. BuildNavMesh bakes it synchronously from the
// NavSources active at that moment and swaps it in: agents keep their places and
// destinations and re-plan at once (a door the bake opened is used straight away).
// UpdateNavMesh gets the same surface by rebuilding only the tiles whose sources changed;
// agents whose way crossed them re-plan at once. Bakes may follow each other within one
// frame. One surface serves at a time: the one baked last. Disabling it removes the surface.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"

namespace engine {

class NavSurface final : public Component {
public:
    NavBuildSettings settings;

    // False (with a logged reason) when nothing walkable was found; the old surface is gone then too.
    bool BuildNavMesh();
    bool UpdateNavMesh();
    bool HasNavMesh() const;

    void OnDisable() override;
};

}  // namespace engine
