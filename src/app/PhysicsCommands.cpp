/*
 * Registers console commands that query the physics and navigation subsystems and write their
 * answers as JSON. Each handler first checks its arguments, then fetches the subsystem it needs at
 * the time of the call, and either fills the result and returns true or sets "error" and returns
 * false. Points are given as x and z only and lie at height 0. The handlers hold a reference to
 * the engine, so it must outlive their use by the console.
 */
#include "app/PhysicsCommands.h"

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

using Json = nlohmann::ordered_json;

// Size of the fixed array a query writes into, and so the most colliders one answer can list.
constexpr int MAX_RESULTS = 64;
constexpr int MAX_CORNERS = 64;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Reads the first `count` arguments and doesn't check that there are so many; callers test the
// argument count first, in the same condition. On failure `out` may be partly written.
bool Floats(const Console::Args& a, size_t count, float* out) {
    for (size_t i = 0; i < count; ++i)
        if (!Console::ParseFloat(a[i], out[i])) return false;
    return true;
}

// "all" or layer names joined by commas ("Enemies,Obstacles").
bool ParseLayers(const std::string& text, uint32_t& mask, std::string& error) {
    // "all" counts only as the entire text; inside a list it is looked up like a layer name.
    if (text == "all") {
        mask = engine::Physics::ALL_LAYERS;
        return true;
    }
    // Starts from no layers, since callers pass in their default mask and named layers must
    // replace it, not add to it.
    mask = 0;
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, ',')) {
        const int layer = engine::LayerMask::NameToLayer(name);
        if (layer < 0) {
            error = "unknown layer '" + name + "'; give layer names separated by commas, or all";
            return false;
        }
        // One bit per layer: layers 3 and 5 give 8 + 32 = 40. A name given twice sets the same bit
        // again and changes nothing.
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

// Without a default case, a compiler can warn when a new status is not handled; such a value would
// read as "invalid".
const char* StatusName(engine::NavPathStatus s) {
    switch (s) {
        case engine::NavPathStatus::Complete: return "complete";
        case engine::NavPathStatus::Partial: return "partial";
        case engine::NavPathStatus::Invalid: break;
    }
    return "invalid";
}

}  // namespace

void RegisterPhysicsCommands(Console& console, engine::Engine& e) {
    console.Register("overlap", "overlap <x> <z> <radius> [layers|all]  (colliders near a point, nearest first)",
                     [&e](const Console::Args& a, Json& r) {
        float v[3];
        // The count is tested before `Floats` reads the arguments, and `v[2]` only after it has
        // filled them, so the order of these tests matters. A radius of 0 is accepted.
        if ((a.size() != 3 && a.size() != 4) || !Floats(a, 3, v) || v[2] < 0) {
            r["error"] = "overlap needs x, z, a radius of 0 or more and optionally layer names";
            return false;
        }
        uint32_t mask = engine::Physics::ALL_LAYERS;
        std::string error;
        if (a.size() == 4 && !ParseLayers(a[3], mask, error)) {
            r["error"] = error;
            return false;
        }
        engine::Collider* found[MAX_RESULTS];
        // Triggers are included, and the "trigger" field of each entry tells them from solid
        // colliders.
        const int n = e.GetSubsystem<engine::PhysicsWorld>().OverlapSphere({v[0], 0, v[1]}, v[2], found, MAX_RESULTS,
                                                                           mask, engine::QueryTriggers::Collide);
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back(Describe(*found[i]));
        r["count"] = n;
        r["colliders"] = std::move(list);
        return true;
    });
    console.Register("raycast", "raycast <x> <z> <dx> <dz> <distance> [layers|all]  (first collider on the ray)",
                     [&e](const Console::Args& a, Json& r) {
        float v[5];
        // A direction of (0, 0) points nowhere, so it is refused, but one component may be 0: "0 0
        // 1 0 5" looks along x.
        if ((a.size() != 5 && a.size() != 6) || !Floats(a, 5, v) || v[4] <= 0 || (v[2] == 0 && v[3] == 0)) {
            r["error"] = "raycast needs x, z, a direction dx dz that is not zero, a distance above 0 and optionally layers";
            return false;
        }
        // Without layer names the ray uses the default raycast layers, while `overlap` starts from
        // all of them; "all" widens the ray to the same set.
        uint32_t mask = engine::Physics::DEFAULT_RAYCAST_LAYERS;
        std::string error;
        if (a.size() == 6 && !ParseLayers(a[5], mask, error)) {
            r["error"] = error;
            return false;
        }
        engine::RaycastHit hit;
        const bool found = e.GetSubsystem<engine::PhysicsWorld>().Raycast({v[0], 0, v[1]}, {v[2], 0, v[3]}, v[4], &hit,
                                                                          mask, engine::QueryTriggers::Collide);
        // A miss is a valid answer: the command succeeds with "hit" false and leaves out the other
        // fields, because `hit` holds a collider only after a hit.
        r["hit"] = found;
        if (found) {
            r["collider"] = Describe(*hit.collider);
            r["distance"] = hit.distance;
            r["point"] = Vec(hit.point);
        }
        return true;
    });
    console.Register("navpath", "navpath <x> <z> <x> <z>  (path corners on the navigation surface)",
                     [&e](const Console::Args& a, Json& r) {
        float v[4];
        if (a.size() != 4 || !Floats(a, 4, v)) {
            r["error"] = "navpath needs two points: x z x z";
            return false;
        }
        const auto& nav = e.GetSubsystem<engine::Navigation>();
        // Tested first so that a surface that was never baked gives an error and isn't mistaken
        // for a path that couldn't be found.
        if (!nav.HasNavMesh()) {
            r["error"] = "no navigation surface is baked";
            return false;
        }
        glm::vec3 corners[MAX_CORNERS];
        engine::NavPathStatus status;
        // At most `MAX_CORNERS` corners fit in the array. The status is reported beside them, so a
        // partial path can be told from a complete one.
        const int n = nav.CalculatePath({v[0], 0, v[1]}, {v[2], 0, v[3]}, corners, MAX_CORNERS, &status);
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back(Vec(corners[i]));
        r["status"] = StatusName(status);
        r["corners"] = std::move(list);
        return true;
    });
    console.Register("navinfo", "navinfo  (surface, agents, sources, colliders)", [&e](const Console::Args& a, Json& r) {
        if (!a.empty()) {
            r["error"] = "navinfo takes no arguments";
            return false;
        }
        // Needs no baked surface: "baked" reports whether there is one, and the counts are given
        // either way.
        const auto& nav = e.GetSubsystem<engine::Navigation>();
        r["baked"] = nav.HasNavMesh();
        r["polygons"] = nav.PolygonCount();
        r["bakes"] = nav.BakeCount();
        r["agents"] = nav.AgentCount();
        r["sources"] = nav.SourceCount();
        const auto& physics = e.GetSubsystem<engine::PhysicsWorld>();
        r["colliders"] = physics.ColliderCount();
        r["bodies"] = physics.BodyCount();
        r["touchingPairs"] = physics.TouchingPairCount();
        return true;
    });
}

}  // namespace holdout
