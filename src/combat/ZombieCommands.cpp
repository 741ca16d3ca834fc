/*
 * Lists and kills zombies from the console, each command gathering the field afresh through
 * OnField. The number "zombie list" prints is a position in that gathering, and "zombie kill"
 * looks it up in a new one, so it holds only while the set of active zombies stays the same.
 * Deaths go through Health::SetDeath and not through zombieState, because the zombie hears of its
 * death from its Health. A refused command returns false with the reason under "error".
 */
#include "combat/ZombieCommands.h"

#include <string>
#include <vector>

#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/Zombie.h"
#include "data/ZombieData.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/EventSystem.h"

namespace {

// Bounds the typed argument only; the handler still compares the index with the zombies it finds.
constexpr long long MAX_INDEX = 100000;

const char* StateName(ZombieState s) {
    switch (s) {
        case ZombieState::Smashing: return "Smashing";
        case ZombieState::Seeking: return "Seeking";
        case ZombieState::Die: return "Die";
        case ZombieState::PlayerDeath: return "PlayerDeath";
    }
    // Reached by a value that no case names. With no default label, compilers can warn when a new
    // state lacks its case.
    return "?";
}

// The zombies on the field, in scene order: a console answer, not a frame step.
void OnField(std::vector<Zombie*>& out) { engine::FindObjectsOfType(out); }

// Reads through references that may be empty: a missing record or barrier gives an empty string
// and a missing Health gives zeros, so a half-built zombie can still be listed.
holdout::Json Describe(const Zombie& z, size_t index) {
    holdout::Json j;
    j["index"] = index;
    const ZombieData* data = z.zombieData.Get();
    j["kind"] = data ? data->zombieName : "";
    j["state"] = StateName(z.zombieState);
    const Health* h = z.health.Get();
    j["hp"] = h ? h->currentHealth : 0;
    j["maxHp"] = h ? h->maximumHealth : 0;
    const glm::vec3 p = z.GetTransform().Position();
    j["x"] = p.x;
    j["z"] = p.z;
    glm::vec2 at{0.0f};
    // The "screen" key is absent when there is no event system or it finds no screen point for the
    // zombie, so a reader must test for it.
    if (const auto* events = engine::Engine::Current().FindSubsystem<engine::EventSystem>();
        events && events->ScreenPointOf(z.GetGameObject(), at))
        j["screen"] = holdout::Json::array({at.x, at.y});
    const Barrier* b = z.ClosestBarrier();
    j["barrier"] = b ? b->GetGameObject().Path() : "";
    // Where its path leads (null without one): a seeker's follows the player.
    const engine::NavAgent* agent = z.agent.Get();
    j["destination"] = agent && agent->HasDestination()
                           ? holdout::Json::array({agent->Destination().x, agent->Destination().z})
                           : holdout::Json(nullptr);
    return j;
}

}  // namespace

void RegisterZombieCommands(holdout::Console& console) {
    console.Register({"zombie list",
                      {},
                      "every active zombie: kind, state, hp, maxHp, x, z, screen (pixels from the lower left), barrier, destination",
                      [](const holdout::CommandArgs&, holdout::Json& r) {
                          std::vector<Zombie*> zombies;
                          OnField(zombies);
                          holdout::Json list = holdout::Json::array();
                          for (size_t i = 0; i < zombies.size(); ++i) list.push_back(Describe(*zombies[i], i));
                          r["count"] = zombies.size();
                          r["zombies"] = std::move(list);
                          return true;
                      }});
    console.Register({"zombie kill",
                      {holdout::Arg::Integer("index", 0, MAX_INDEX)},
                      "kills the zombie at that index of zombie list",
                      [](const holdout::CommandArgs& a, holdout::Json& r) {
                          std::vector<Zombie*> zombies;
                          OnField(zombies);
                          // A negative number would wrap to a huge size_t here and fail the test
                          // below.
                          const auto index = static_cast<size_t>(a.Integer(0));
                          if (index >= zombies.size()) {
                              r["error"] = "no zombie " + std::to_string(index) + " on the field (" +
                                           std::to_string(zombies.size()) + " active)";
                              return false;
                          }
                          Zombie& z = *zombies[index];
                          Health* h = z.health.Get();
                          // A dying zombie can still be listed, since it leaves the field only
                          // when it is deactivated. One without a Health gets the same answer.
                          if (!h || z.zombieState == ZombieState::Die) {
                              r["error"] = "zombie " + std::to_string(index) + " is already dying";
                              return false;
                          }
                          h->SetDeath();
                          // Described after the kill, so the answer shows the state and hit points
                          // SetDeath left behind.
                          r["zombie"] = Describe(z, index);
                          return true;
                      }});
    console.Register({"zombie clear",
                      {},
                      "kills every zombie on the field that is not dying already; answers how many",
                      [](const holdout::CommandArgs&, holdout::Json& r) {
                          std::vector<Zombie*> zombies;
                          OnField(zombies);
                          int killed = 0;
                          // Walks the list gathered above, so deaths along the way cannot shift
                          // its positions.
                          for (Zombie* z : zombies) {
                              Health* h = z->health.Get();
                              // Skipped zombies are not counted: five active with two already
                              // dying answer 3.
                              if (!h || z->zombieState == ZombieState::Die) continue;
                              h->SetDeath();
                              ++killed;
                          }
                          r["killed"] = killed;
                          return true;
                      }});
}
