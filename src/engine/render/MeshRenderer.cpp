/*
 * Keeps the renderer listed in the RenderWorld while it is enabled; disabling copes with a world
 * already gone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() { Engine::Current().GetSubsystem<RenderWorld>().Register(*this); }

void MeshRenderer::OnDisable() {
    if (auto* world = Engine::Current().FindSubsystem<RenderWorld>()) world->Unregister(*this);
}

}  // namespace engine
