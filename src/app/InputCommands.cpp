/*
 * Registers the console commands that drive and inspect the game's interface: stick, touch, click,
 * find and text. Each handler checks its arguments, then fills the JSON reply and returns true, or
 * sets "error" and returns false. The stick and touch commands queue input for the next frame,
 * whereas click goes straight through the event system and reports what took it. The handlers that
 * need the engine hold it by reference, so it must outlive their use by the console.
 */
#include "app/InputCommands.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace holdout {
namespace {

using Json = nlohmann::ordered_json;

constexpr float MAX_COORDINATE = 100000.0f;

// The limit is inclusive: 100000 passes and 100001 is refused. Because the test is `<=`, a NaN
// fails it too. After a false return `out` must not be used, as it may hold the refused number.
bool ParseCoordinate(const std::string& text, float& out) {
    return Console::ParseFloat(text, out) && std::fabs(out) <= MAX_COORDINATE;
}

std::string NotFound(const std::string& name) {
    return "no object at the path or with the unique active name '" + name +
           "' (a name shared by several active objects needs its path)";
}

Json Vec(float x, float y) { return Json::array({x, y}); }

// The one object the command names, or nullptr with the error set.
engine::GameObject* NamedObject(const Console::Args& a, const char* command, Json& r) {
    // A name with a space that is not quoted arrives as two arguments and is refused here. Each
    // path that returns nullptr has set the error first, so callers can simply return false.
    if (a.size() != 1) {
        r["error"] = std::string(command) + " needs one object path or name (quote it when it has spaces)";
        return nullptr;
    }
    engine::GameObject* o = engine::FindGameObject(a[0]);
    if (!o) r["error"] = NotFound(a[0]);
    return o;
}

}  // namespace

void RegisterInputCommands(Console& console, engine::Engine& e) {
    console.Register("stick", "stick <x> <y>  (each -1 to 1; 0 0 lets go; takes effect next frame)",
                     [&e](const Console::Args& a, Json& r) {
                         float x = 0, y = 0;
                         // The size test comes first because the parsing reads a[0] and a[1]. Both
                         // ends of the range are allowed: 1 and -1 pass, 1.5 is refused.
                         if (a.size() != 2 || !Console::ParseFloat(a[0], x) || !Console::ParseFloat(a[1], y) ||
                             std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) {
                             r["error"] = "stick needs two numbers between -1 and 1";
                             return false;
                         }
                         auto& input = e.GetSubsystem<engine::Input>();
                         input.InjectMove(engine::MoveSource::Automation, {x, y});
                         r["queued"] = Vec(x, y);
                         // This is the axis as it stands now, not the queued value: after `stick 1
                         // 0` it can still read 0, 0 until a frame has run.
                         const glm::vec2 now = engine::Input::MoveAxis();
                         r["move"] = Vec(now.x, now.y);
                         return true;
                     });

    console.Register("touch", "touch down|move|up <x> <y>  (screen pixels, origin lower-left; takes effect next frame)",
                     [&e](const Console::Args& a, Json& r) {
                         engine::PointerPhase phase = engine::PointerPhase::Down;
                         // Testing the size first keeps a[0] to a[2] in range. Once the word is
                         // known, "down" needs no branch below, since `phase` already starts as
                         // Down.
                         const bool known = a.size() == 3 && (a[0] == "down" || a[0] == "move" || a[0] == "up");
                         float x = 0, y = 0;
                         if (!known || !ParseCoordinate(a[1], x) || !ParseCoordinate(a[2], y)) {
                             r["error"] = "touch needs down, move or up and two pixel coordinates";
                             return false;
                         }
                         if (a[0] == "move") phase = engine::PointerPhase::Move;
                         if (a[0] == "up") phase = engine::PointerPhase::Up;
                         // Every touch uses pointer 0, so a drag is a down, some moves and an up
                         // sent as separate commands.
                         e.GetSubsystem<engine::Input>().InjectPointer(0, phase, {x, y});
                         // The hit test runs now, before the queued event is handled, so "over"
                         // describes the interface at the time of the command. It is null when
                         // nothing is hit.
                         engine::GameObject* over = e.GetSubsystem<engine::EventSystem>().Raycast({x, y});
                         r["queued"] = a[0];
                         r["position"] = Vec(x, y);
                         r["over"] = over ? Json(over->Path()) : Json(nullptr);
                         return true;
                     });

    console.Register("click", "click <object path or unique name>", [&e](const Console::Args& a, Json& r) {
        engine::GameObject* target = NamedObject(a, "click", r);
        if (!target) return false;
        if (!target->ActiveInHierarchy()) {
            r["error"] = "'" + target->Path() + "' is not active";
            return false;
        }
        engine::EventSystem& events = e.GetSubsystem<engine::EventSystem>();
        // The named object may be a label inside a button, so the handler is looked for on it and
        // then above it.
        engine::GameObject* handler = engine::EventSystem::ClickHandlerOf(target);
        if (!handler) {
            r["error"] = "'" + target->Path() + "' has no button or toggle on it or above it";
            return false;
        }
        // A finger at the element's centre must reach it: covered elements refuse, as on a phone.
        glm::vec2 at{0.0f};
        // An object without a screen point skips the cover test, and its reply has no "position".
        if (events.ScreenPointOf(*target, at)) {
            engine::GameObject* hit = events.Raycast(at);
            // Handlers are compared, not objects: a ray that lands on the button's own label still
            // leads to the same handler and is accepted.
            if (engine::EventSystem::ClickHandlerOf(hit) != handler) {
                r["error"] = "'" + target->Path() + "' is covered at its centre by " +
                             (hit ? "'" + hit->Path() + "'" : std::string("nothing that takes pointers"));
                return false;
            }
            r["position"] = Vec(at.x, at.y);
        }
        // The state is read from the handler, since the target may be a mere child of it. A
        // handler without a Selectable passes.
        if (auto* s = handler->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) {
            r["error"] = "'" + handler->Path() + "' is not interactable";
            return false;
        }
        engine::GameObject* clicked = events.Click(*target);
        if (!clicked) {
            r["error"] = "'" + target->Path() + "' blocks pointers (a canvas group) and took no click";
            return false;
        }
        // This may be a parent of the object that was named.
        r["clicked"] = clicked->Path();
        return true;
    });

    console.Register("find", "find <object path or unique name>", [&e](const Console::Args& a, Json& r) {
        engine::GameObject* o = NamedObject(a, "find", r);
        if (!o) return false;
        const glm::vec3 p = o->GetTransform().Position();
        r["path"] = o->Path();
        // Inactive objects are reported here, not refused as in click. "active" false with
        // "activeSelf" true means that a parent is switched off.
        r["active"] = o->ActiveInHierarchy();
        r["activeSelf"] = o->ActiveSelf();
        r["position"] = Json::array({p.x, p.y, p.z});
        glm::vec2 at{0.0f};
        if (e.GetSubsystem<engine::EventSystem>().ScreenPointOf(*o, at)) r["screen"] = Vec(at.x, at.y);
        return true;
    });
    console.Register("text", "text <object path or unique name>  (the label's string)", [](const Console::Args& a, Json& r) {
        engine::GameObject* o = NamedObject(a, "text", r);
        if (!o) return false;
        const auto* t = o->GetComponent<engine::Text>();
        // Only a missing label is an error; an empty label succeeds with an empty string.
        if (!t) {
            r["error"] = "'" + a[0] + "' has no text label";
            return false;
        }
        r["text"] = t->GetText();
        return true;
    });
}

}  // namespace holdout
