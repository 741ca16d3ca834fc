/*
 * Lets console lines act on the player's input and the interface, and look objects up by path or
 * name. `stick` and `touch` only queue input for the engine's next frame, while `click` runs its
 * checks and the press at once, within the command. `click`, `find` and `text` resolve their
 * argument through NamedObject, which fills in the error itself, so a null result just means
 * returning false. The commands keep a reference to the engine and fetch its subsystems on each
 * call, so the engine must outlive the console.
 */
#include "console/InputCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace holdout {
namespace {

constexpr double MAX_COORDINATE = 100000.0;

std::string NotFound(const std::string& name) {
    return "no object at the path or with the unique active name '" + name +
           "' (a name shared by several active objects needs its path)";
}

Json Vec(float x, float y) { return Json::array({x, y}); }

const Arg OBJECT = Arg::Word("path or name");

// The object the command names, or nullptr with the error set.
engine::GameObject* NamedObject(const CommandArgs& a, Json& r) {
    // No match and a name shared by several active objects both come back as null, which is why
    // NotFound words the two cases in one message.
    engine::GameObject* o = engine::FindGameObject(a.Text(0));
    if (!o) r["error"] = NotFound(a.Text(0));
    return o;
}

}  // namespace

void RegisterInputCommands(Console& console, engine::Engine& e) {
    console.Register(
        {"stick",
         {Arg::Number("x", -1, 1), Arg::Number("y", -1, 1)},
         "steers through the move axis (0 0 lets go); takes effect next frame",
         [&e](const CommandArgs& a, Json& r) {
             e.GetSubsystem<engine::Input>().InjectMove(engine::MoveSource::Automation, {a.Float(0), a.Float(1)});
             r["queued"] = Vec(a.Float(0), a.Float(1));
             // The injected move has yet to take effect, so this reads the axis still in force:
             // after `stick 1 0` from rest, "queued" is [1,0] while "move" is still [0,0].
             const glm::vec2 now = engine::Input::MoveAxis();
             r["move"] = Vec(now.x, now.y);
             return true;
         }});

    console.Register({"touch",
                      {Arg::Choice("phase", {"down", "move", "up"}), Arg::Number("x", -MAX_COORDINATE, MAX_COORDINATE),
                       Arg::Number("y", -MAX_COORDINATE, MAX_COORDINATE)},
                      "a finger in screen pixels, origin lower-left; takes effect next frame",
                      [&e](const CommandArgs& a, Json& r) {
                          const std::string& phaseName = a.Text(0);
                          // The declared choices are down, move and up, so the last branch stands
                          // for up. A new phase needs both a choice above and a branch here.
                          const engine::PointerPhase phase = phaseName == "down"   ? engine::PointerPhase::Down
                                                             : phaseName == "move" ? engine::PointerPhase::Move
                                                                                   : engine::PointerPhase::Up;
                          const glm::vec2 at{a.Float(1), a.Float(2)};
                          e.GetSubsystem<engine::Input>().InjectPointer(0, phase, at);
                          // The raycast runs now, ahead of the queued touch, so "over" names what
                          // lies under the point at the time of the command. It is null when
                          // nothing is hit.
                          engine::GameObject* over = e.GetSubsystem<engine::EventSystem>().Raycast(at);
                          r["queued"] = phaseName;
                          r["position"] = Vec(at.x, at.y);
                          r["over"] = over ? Json(over->Path()) : Json(nullptr);
                          return true;
                      }});

    console.Register({"click",
                      {OBJECT},
                      "presses a button or toggle as a finger would; refused when covered, "
                      "inactive or not interactable",
                      [&e](const CommandArgs& a, Json& r) {
                          engine::GameObject* target = NamedObject(a, r);
                          if (!target) return false;
                          // Activation is judged through the whole hierarchy, so an object that is
                          // itself switched on is still refused under an inactive parent.
                          if (!target->ActiveInHierarchy()) {
                              r["error"] = "'" + target->Path() + "' is not active";
                              return false;
                          }
                          engine::EventSystem& events = e.GetSubsystem<engine::EventSystem>();
                          // The handler may be the target itself or an object above it, so naming
                          // the caption of a button works as well as naming the button. The later
                          // checks compare against this handler, not the target.
                          engine::GameObject* handler = engine::EventSystem::ClickHandlerOf(target);
                          if (!handler) {
                              r["error"] = "'" + target->Path() + "' has no button or toggle on it or above it";
                              return false;
                          }
                          // A finger at the element's centre must reach it: covered elements refuse, as on a phone.
                          glm::vec2 at{0.0f};
                          // Without a screen point there is nothing to aim at: the cover check is
                          // skipped and the answer carries no "position".
                          if (events.ScreenPointOf(*target, at)) {
                              engine::GameObject* hit = events.Raycast(at);
                              // Handlers are compared rather than objects, because the topmost hit
                              // is often a child such as a button's caption. Caption and button
                              // resolve to the same handler and pass; a panel lying on top
                              // resolves to another handler or none and is refused. A null hit is
                              // refused too, and the message allows for it.
                              if (engine::EventSystem::ClickHandlerOf(hit) != handler) {
                                  r["error"] =
                                      "'" + target->Path() + "' is covered at its centre by " +
                                      (hit ? "'" + hit->Path() + "'" : std::string("nothing that takes pointers"));
                                  return false;
                              }
                              r["position"] = Vec(at.x, at.y);
                          }
                          // The handler is asked, not the target, since it is the one that would
                          // take the press. A handler without a Selectable passes this check.
                          if (auto* s = handler->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) {
                              r["error"] = "'" + handler->Path() + "' is not interactable";
                              return false;
                          }
                          // Click can still come back null after the checks above, so success is
                          // reported only for the object it returns, which may differ from the one
                          // named.
                          engine::GameObject* clicked = events.Click(*target);
                          if (!clicked) {
                              r["error"] =
                                  "'" + target->Path() + "' blocks pointers (a canvas group) and took no click";
                              return false;
                          }
                          r["clicked"] = clicked->Path();
                          return true;
                      }});

    console.Register(
        {"find", {OBJECT}, "an object's path, activation and position", [&e](const CommandArgs& a, Json& r) {
             engine::GameObject* o = NamedObject(a, r);
             if (!o) return false;
             const glm::vec3 p = o->GetTransform().Position();
             r["path"] = o->Path();
             r["active"] = o->ActiveInHierarchy();
             r["activeSelf"] = o->ActiveSelf();
             r["position"] = Json::array({p.x, p.y, p.z});
             glm::vec2 at{0.0f};
             // "screen" is left out when the object has no screen point, so its absence is a
             // normal answer and not an error.
             if (e.GetSubsystem<engine::EventSystem>().ScreenPointOf(*o, at)) r["screen"] = Vec(at.x, at.y);
             return true;
         }});
    console.Register({"text", {OBJECT}, "the string of a label", [](const CommandArgs& a, Json& r) {
                          engine::GameObject* o = NamedObject(a, r);
                          if (!o) return false;
                          const auto* t = o->GetComponent<engine::Text>();
                          // A found object without a label is a separate error from a name that
                          // was not found, so the caller can tell the two apart.
                          if (!t) {
                              r["error"] = "'" + a.Text(0) + "' has no text label";
                              return false;
                          }
                          r["text"] = t->GetText();
                          return true;
                      }});
}

}  // namespace holdout
