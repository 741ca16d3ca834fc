/*
 * Registers two console commands that drive the player through the input system while stepping
 * frames. Both work inside one call: they set the automation stick, run a frame, look at the scene
 * again, and answer once the walk or the levels are over. Both put the stick back to zero at the
 * end, since it would otherwise keep its last injected direction.
 */
#include "app/BotCommands.h"

#include <glm/geometric.hpp>

#include "app/AutoplayBot.h"
#include "combat/PlayerController.h"
#include "console/FrameStepper.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace holdout {
namespace {

// Bounds both walkto coordinates, on either side of zero.
constexpr double MAX_COORDINATE = 1000.0;
constexpr float ARRIVE = 0.3f;

}  // namespace

void RegisterBotCommands(Console& console, FrameStepper& stepper) {
    console.Register(
        {"walkto",
         {Arg::Number("x", -MAX_COORDINATE, MAX_COORDINATE), Arg::Number("z", -MAX_COORDINATE, MAX_COORDINATE),
          Arg::Number("timeout", 0.1, 600).Optional()},
         "walks the player there along the navigation surface with the stick; answers where it stopped",
         [&stepper](const CommandArgs& a, Json& r) {
             engine::Engine& e = engine::Engine::Current();
             PlayerController* player = Tamsk::Utilities::Player();
             if (!player) {
                 r["error"] = "no player in the scene";
                 return false;
             }
             // The command takes no height: y is 0 here, and the distance answered below is
             // measured in x and z alone.
             const glm::vec3 target(a.Float(0), 0.0f, a.Float(1));
             const double timeout = a.Has(2) ? a.Number(2) : 30.0;
             // Unscaled time, so a changed time scale does not stretch or shorten the timeout.
             const double start = e.GetClock().UnscaledTime();
             auto& input = e.GetSubsystem<engine::Input>();
             bool arrived = false;
             // One frame at a time: the stick is re-aimed before each.
             while (e.GetClock().UnscaledTime() - start < timeout) {
                 // Fetched anew for each frame, because the frame just run may have left the scene
                 // without the player found earlier.
                 PlayerController* p = Tamsk::Utilities::Player();
                 if (!p) break;
                 const glm::vec2 stick = AutoplayBot::SteerTo(p->GetTransform().Position(), target, ARRIVE);
                 // A zero stick is how SteerTo says the target is within ARRIVE.
                 if (stick == glm::vec2(0.0f)) {
                     arrived = true;
                     break;
                 }
                 input.InjectMove(engine::MoveSource::Automation, stick);
                 if (stepper.Run(1) < 1) break;  // quit
             }
             // The release needs a frame to be read by the game, so the position answered is the
             // one after it.
             input.InjectMove(engine::MoveSource::Automation, {0.0f, 0.0f});
             stepper.Run(1);
             const PlayerController* p = Tamsk::Utilities::Player();
             // Without a player the answer falls back to the origin, and the distance is then
             // measured from there.
             const glm::vec3 at = p ? p->GetTransform().Position() : glm::vec3(0.0f);
             r["arrived"] = arrived;
             r["x"] = at.x;
             r["z"] = at.z;
             r["distance"] = glm::length(glm::vec2(at.x - target.x, at.z - target.z));
             r["seconds"] = e.GetClock().UnscaledTime() - start;
             // Running out of time still counts as a successful command; callers must read
             // "arrived" to know how the walk ended.
             return true;
         }});
    console.Register({"autoplay",
                      {Arg::Integer("levels", 1, 100)},
                      "the bot plays that many levels from where the game stands; answers each level's result "
                      "and the stored level, gold and diamonds after",
                      [&stepper](const CommandArgs& a, Json& r) {
                          // A new bot per command, so nothing it learned in an earlier run, such
                          // as purchases given up, carries over.
                          AutoplayBot bot(engine::Engine::Current());
                          Json levels = Json::array();
                          // Play hands over each ended level through the second callback, so the
                          // list is complete before it is moved into the reply. The first callback
                          // reports a quit as false.
                          const int played = bot.Play(
                              static_cast<int>(a.Integer(0)), [&stepper] { return stepper.Run(1) == 1; },
                              [&levels](const AutoplayBot::LevelResult& result) { levels.push_back(result.ToJson()); });
                          engine::Engine::Current().GetSubsystem<engine::Input>().InjectMove(
                              engine::MoveSource::Automation, {0.0f, 0.0f});
                          r["played"] = played;
                          r["levels"] = std::move(levels);
                          r["storedLevel"] = PlayerSave::CurrentGameLevel();
                          r["gold"] = PlayerSave::Gold();
                          r["diamond"] = PlayerSave::Diamond();
                          return true;
                      }});
}

}  // namespace holdout
