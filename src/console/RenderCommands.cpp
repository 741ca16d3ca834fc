/*
 * Exposes the window's renderer to the console: saving a frame, switching the debug overlay and
 * reading drawing statistics. All three commands go through the RenderWorld subsystem at the time
 * of the call. Only `screenshot` needs an attached window and answers with an error without one,
 * while `render` reports the missing window as a plain value.
 */
#include "console/RenderCommands.h"

#include "engine/core/Engine.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Screenshot.h"

namespace holdout {

void RegisterRenderCommands(Console& console, engine::Engine& e) {
    console.Register({"screenshot",
                      {Arg::Word("file.png")},
                      "writes the frame just drawn (window only)",
                      [&e](const CommandArgs& a, Json& r) {
                          const std::string& file = a.Text(0);
                          if (file.empty()) {
                              r["error"] = "screenshot needs a file name";
                              return false;
                          }
                          auto* render = e.FindSubsystem<engine::RenderWorld>();
                          std::vector<uint8_t> rgba;
                          int w = 0, h = 0;
                          // The order matters: the pointer is tested before it is used, and
                          // Capture is tried only on an attached window. The pixels and size are
                          // used only once all three conditions hold.
                          if (!render || !render->IsAttached() || !render->Capture(rgba, w, h)) {
                              r["error"] = "no window: screenshots need the game running in a window";
                              return false;
                          }
                          std::string error;
                          // The writer's own error text is passed on, and the file and size are
                          // reported only after a successful write.
                          if (!engine::WritePng(file, w, h, rgba, error)) {
                              r["error"] = error;
                              return false;
                          }
                          r["file"] = file;
                          r["width"] = w;
                          r["height"] = h;
                          return true;
                      }});
    console.Register({"overlay",
                      {Arg::Choice("switch", {"on", "off"}).Optional()},
                      "the F3 debug overlay",
                      [&e](const CommandArgs& a, Json& r) {
                          auto& render = e.GetSubsystem<engine::RenderWorld>();
                          // The renderer is switched by a toggle, so it is flipped only when the
                          // wanted state differs from the current one. With the overlay shown,
                          // "on" compares true with true and does nothing, while "off" flips it.
                          // Without an argument the command only reports.
                          if (a.Has(0) && (a.Text(0) == "on") != render.OverlayShown()) render.ToggleOverlay();
                          r["overlay"] = render.OverlayShown();
                          return true;
                      }});
    console.Register({"render", {}, "window statistics of the last frame", [&e](const CommandArgs&, Json& r) {
                          auto& render = e.GetSubsystem<engine::RenderWorld>();
                          r["window"] = render.IsAttached();
                          r["drawCalls"] = render.Stats().drawCalls;
                          r["instances"] = render.Stats().instances;
                          r["uiQuads"] = render.Stats().uiQuads;
                          r["visible"] = render.VisibleObjects();
                          r["renderMs"] = render.LastRenderMs();
                          r["framesDrawn"] = render.FramesDrawn();
                          return true;
                      }});
}

}  // namespace holdout
