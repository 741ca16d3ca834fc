/*
 * Registers a console command that reports tutorial progress as JSON and changes nothing. Live
 * state comes from the GameTutorial object in the scene, if there is one, and progress comes from
 * the flags in PlayerSave, so the stored part is still answered when no overlay exists.
 */
#include "ui/TutorialCommands.h"

#include <string>
#include <string_view>

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/World.h"
#include "foundation/PrefKeys.h"
#include "ui/GameTutorial.h"

namespace holdout {
namespace {

struct StepFlag {
    const char* step;
    std::string_view key;
};
// The order matters: "next" is the first entry here whose flag is not set.
constexpr StepFlag STEPS[] = {{"move", PrefKeys::DRAG_TO_MOVE_TUTORIAL},
                              {"openRoom", PrefKeys::UNLOCK_ROOM_TUTORIAL},
                              {"upgradeGun", PrefKeys::UPGRADE_GUN_TUTORIAL},
                              {"rebuild", PrefKeys::REBUILD_TUTORIAL}};

}  // namespace

void RegisterTutorialCommands(Console& console) {
    console.Register({"tutorial", {}, "active (the overlay runs), skip, passed (basic tutorial), step (on show: move, "
                                      "openRoom, upgradeGun, rebuild, arrow or null), next (first step not done or "
                                      "null), flags (each stored key: 0 or 1)",
                      [](const CommandArgs&, Json& r) {
                          const GameTutorial* t = engine::FindObjectOfType<GameTutorial>();
                          r["active"] = t != nullptr;
                          r["skip"] = t && t->skipTutorial;
                          r["passed"] = Tamsk::Utilities::IsPassBasicTutorial();
                          const std::string_view step = t ? t->RunningStep() : std::string_view{};
                          // No overlay and an overlay with no running step both give null here;
                          // "active" tells them apart.
                          r["step"] = step.empty() ? Json(nullptr) : Json(std::string(step));
                          r["next"] = nullptr;
                          Json flags = Json::object();
                          for (const StepFlag& s : STEPS) {
                              const bool done = PlayerSave::DidTutorial(s.key);
                              flags[std::string(s.key)] = done ? 1 : 0;
                              // Only the first gap is kept: with move done and both openRoom and
                              // upgradeGun not done, "next" stays "openRoom".
                              if (!done && r["next"].is_null()) r["next"] = s.step;
                          }
                          // This flag has no step name, so it is listed apart from the table and
                          // can't become "next".
                          flags[std::string(PrefKeys::START_TUTORIAL)] =
                              PlayerSave::DidTutorial(PrefKeys::START_TUTORIAL) ? 1 : 0;
                          r["flags"] = std::move(flags);
                          return true;
                      }});
}

}  // namespace holdout
