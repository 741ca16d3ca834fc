/*
 * Answers questions about colliders and the navigation surface without changing either. Positions
 * come in as x and z and are placed at height 0, so queries start on the ground plane. `overlap`
 * and `raycast` turn the optional layer text into a bit mask with ParseLayers and report colliders
 * through Describe; `navpath` and `navinfo` read the navigation subsystem. Result lists are
 * gathered in fixed arrays on the stack, whose sizes are passed along as limits.
 */
#include "console/PhysicsCommands.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace holdout {
namespace {

// Both the size of the array and the limit handed to the query, so a "count" of 64 can mean that
// the list was cut short.
constexpr int MAX_RESULTS = 64;
// Bounds the corners of one path in the same way.
constexpr int MAX_CORNERS = 64;
constexpr double MAX_COORDINATE = 100000.0;

Arg Coordinate(const char* name) { return Arg::Number(name, -MAX_COORDINATE, MAX_COORDINATE); }

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// "all" or layer names joined by commas ("Enemies,Obstacles").
bool ParseLayers(const std::string& text, uint32_t& mask, std::string& error) {
    // This word is tested before the text is split, so it works only alone: in "all,Enemies" it
    // would be looked up as a layer name.
    if (text == "all") {
        mask = engine::Physics::ALL_LAYERS;
        return true;
    }
    // Each name sets one bit, so layers 3 and 5 give 8 | 32 = 40, and a repeated name changes
    // nothing. On an unknown name the mask is left half built, and callers must drop it, as both
    // do by returning the error.
    mask = 0;
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, ',')) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // A negative layer marks an unknown name and has to be caught before the shift below,
        // since shifting by a negative count is undefined.
        if (layer < 0) {
            error = "unknown layer '" + name + "'; give layer names separated by commas, or all";
            return false;
        }
        mask |= 1u << layer;
    }
    return true;
}

Json Describe(const engine::Collider& c) {
    Json j;
    j["object"] = c.GetGameObject().Path();
    j["layer"] = engine::LayerMask::LayerToName(c.GetGameObject().Layer());
    j["trigger"] = c.IsTrigger();
    return j;
}

const char* StatusName(engine::NavPathStatus s) {
    switch (s) {
        case engine::NavPathStatus::Complete: return "complete";
        case engine::NavPathStatus::Partial: return "partial";
        // Invalid leaves the switch and shares the final return, which also covers a value outside
        // the enum. With no default label, compilers can warn when a new status is not handled.
        case engine::NavPathStatus::Invalid: break;
    }
    return "invalid";
}

}  // namespace

void RegisterPhysicsCommands(Console& console, engine::Engine& e) {
    // One declaration serves two commands but sits at a different place in each: argument 3 of
    // `overlap` and argument 5 of `raycast`. The index used with Has and Text must follow the
    // argument list.
    const Arg layers = Arg::Word("layers").Optional();
    console.Register({"overlap",
                      {Coordinate("x"), Coordinate("z"), Arg::Number("radius", 0, MAX_COORDINATE), layers},
                      "colliders near a point, nearest first; layers are names joined by commas, or all",
                      [&e](const CommandArgs& a, Json& r) {
                          // Stays in force when no layers are given, so a plain `overlap` looks at
                          // all layers.
                          uint32_t mask = engine::Physics::ALL_LAYERS;
                          std::string error;
                          if (a.Has(3) && !ParseLayers(a.Text(3), mask, error)) {
                              r["error"] = error;
                              return false;
                          }
                          engine::Collider* found[MAX_RESULTS];
                          // `overlap 3 4 2` asks for a sphere of radius 2 around (3, 0, 4). The
                          // centre is on the ground, so a collider wholly above height 2 is out of
                          // reach. Triggers are included, and Describe marks them.
                          const int n = e.GetSubsystem<engine::PhysicsWorld>().OverlapSphere(
                              {a.Float(0), 0, a.Float(1)}, a.Float(2), found, MAX_RESULTS, mask,
                              engine::QueryTriggers::Collide);
                          Json list = Json::array();
                          for (int i = 0; i < n; ++i) list.push_back(Describe(*found[i]));
                          r["count"] = n;
                          r["colliders"] = std::move(list);
                          return true;
                      }});
    console.Register({"raycast",
                      {Coordinate("x"), Coordinate("z"), Coordinate("dx"), Coordinate("dz"),
                       Arg::Number("distance", 0, MAX_COORDINATE), layers},
                      "the first collider on a ray from a point",
                      [&e](const CommandArgs& a, Json& r) {
                          // One non-zero component is enough for a direction: dx 0 with dz 1
                          // passes, while 0 0 is refused because it points nowhere.
                          if (a.Number(4) <= 0 || (a.Number(2) == 0 && a.Number(3) == 0)) {
                              r["error"] = "raycast needs a direction dx dz that is not zero and a distance above 0";
                              return false;
                          }
                          // The default differs from that of `overlap`: without layers the ray
                          // uses the engine's raycast layers, and giving "all" selects the full
                          // mask instead.
                          uint32_t mask = engine::Physics::DEFAULT_RAYCAST_LAYERS;
                          std::string error;
                          if (a.Has(5) && !ParseLayers(a.Text(5), mask, error)) {
                              r["error"] = error;
                              return false;
                          }
                          engine::RaycastHit hit;
                          const bool found = e.GetSubsystem<engine::PhysicsWorld>().Raycast(
                              {a.Float(0), 0, a.Float(1)}, {a.Float(2), 0, a.Float(3)}, a.Float(4), &hit, mask,
                              engine::QueryTriggers::Collide);
                          r["hit"] = found;
                          // The hit's fields are read only after a success, because the collider
                          // pointer is dereferenced. A miss is still a successful command, with
                          // "hit" false.
                          if (found) {
                              r["collider"] = Describe(*hit.collider);
                              r["distance"] = hit.distance;
                              r["point"] = Vec(hit.point);
                          }
                          return true;
                      }});
    console.Register({"navpath",
                      {Coordinate("x"), Coordinate("z"), Coordinate("toX"), Coordinate("toZ")},
                      "path corners on the navigation surface",
                      [&e](const CommandArgs& a, Json& r) {
                          const auto& nav = e.GetSubsystem<engine::Navigation>();
                          // Asked first so that a scene without a surface gives an error of its
                          // own instead of looking like an invalid path.
                          if (!nav.HasNavMesh()) {
                              r["error"] = "no navigation surface is baked";
                              return false;
                          }
                          glm::vec3 corners[MAX_CORNERS];
                          engine::NavPathStatus status;
                          const int n = nav.CalculatePath({a.Float(0), 0, a.Float(1)}, {a.Float(2), 0, a.Float(3)},
                                                          corners, MAX_CORNERS, &status);
                          Json list = Json::array();
                          for (int i = 0; i < n; ++i) list.push_back(Vec(corners[i]));
                          // An unreachable goal is not a command error: the caller has to read
                          // "status" to learn whether the corners lead all the way.
                          r["status"] = StatusName(status);
                          r["corners"] = std::move(list);
                          return true;
                      }});
    console.Register(
        {"navinfo", {}, "navigation surface, agents, sources and colliders", [&e](const CommandArgs&, Json& r) {
             const auto& nav = e.GetSubsystem<engine::Navigation>();
             // Unlike `navpath`, this does not fail when no surface is baked; it reports "baked"
             // as false and gives the counters anyway.
             r["baked"] = nav.HasNavMesh();
             r["polygons"] = nav.PolygonCount();
             r["bakes"] = nav.BakeCount();
             r["refreshes"] = nav.UpdateCount();
             r["replanned"] = nav.ReplanCount();
             r["tiles"] = nav.TileCount();
             r["agents"] = nav.AgentCount();
             r["sources"] = nav.SourceCount();
             const auto& physics = e.GetSubsystem<engine::PhysicsWorld>();
             r["colliders"] = physics.ColliderCount();
             r["bodies"] = physics.BodyCount();
             r["touchingPairs"] = physics.TouchingPairCount();
             return true;
         }});
}

}  // namespace holdout
