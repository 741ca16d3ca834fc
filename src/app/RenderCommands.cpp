/*
 * Registers console commands that save the drawn frame as a PNG, switch the debug overlay and
 * report drawing statistics. All three work on the engine's `RenderWorld`, looked up at each call
 * through a captured engine reference, so the engine must outlive the handlers. Only the
 * screenshot demands an attached window.
 */
#include "app/RenderCommands.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"

namespace holdout {
namespace {
using Json = nlohmann::ordered_json;
}

void RegisterRenderCommands(Console& console, engine::Engine& e) {
    console.Register("screenshot", "screenshot <file.png>  (window mode: the frame just drawn)",
                     [&e](const Console::Args& a, Json& r) {
                         if (a.size() != 1 || a[0].empty()) {
                             r["error"] = "screenshot needs one file name";
                             return false;
                         }
                         auto* render = e.FindSubsystem<engine::RenderWorld>();
                         std::vector<uint8_t> rgba;
                         int w = 0, h = 0;
                         // The order matters: the pointer is tested before it is used, and a frame
                         // is captured only with a window attached. `Capture` fills the pixels and
                         // the size that `WritePng` then needs, so all of these failures must
                         // return before the file is written.
                         if (!render || !render->IsAttached() || !render->Capture(rgba, w, h)) {
                             r["error"] = "no window: screenshots need the game running in a window";
                             return false;
                         }
                         std::string error;
                         if (!engine::WritePng(a[0], w, h, rgba, error)) {
                             r["error"] = error;
                             return false;
                         }
                         r["file"] = a[0];
                         r["width"] = w;
                         r["height"] = h;
                         return true;
                     });
    console.Register("overlay", "overlay [on|off]  (the F3 debug overlay)", [&e](const Console::Args& a, Json& r) {
        auto& render = e.GetSubsystem<engine::RenderWorld>();
        if (a.size() > 1 || (a.size() == 1 && a[0] != "on" && a[0] != "off")) {
            r["error"] = "overlay takes on or off";
            return false;
        }
        // The renderer is only asked to toggle, so the wanted state is compared first: "on" while
        // the overlay is shown does nothing, and "on" while it is hidden toggles once. Without an
        // argument the state is just reported.
        if (a.size() == 1 && (a[0] == "on") != render.OverlayShown()) render.ToggleOverlay();
        r["overlay"] = render.OverlayShown();
        return true;
    });
    console.Register("render", "render  (window statistics of the last frame)", [&e](const Console::Args&, Json& r) {
        auto& render = e.GetSubsystem<engine::RenderWorld>();
        // Tells the reader whether a window is attached; the other figures are reported in both
        // cases.
        r["window"] = render.IsAttached();
        r["drawCalls"] = render.Stats().drawCalls;
        r["instances"] = render.Stats().instances;
        r["uiQuads"] = render.Stats().uiQuads;
        r["visible"] = render.VisibleObjects();
        r["renderMs"] = render.LastRenderMs();
        r["framesDrawn"] = render.FramesDrawn();
        return true;
    });
}

}  // namespace holdout
