/*
 * Folds the world into one running FNV-1a hash: clocks and random state first, then each loaded
 * scene's object trees, then the stored preferences. The order and the set of added fields are
 * part of the result, so changing either changes the value for an unchanged world.
 */
#include "console/StateHash.h"

#include <cstring>
#include <vector>

#include "engine/base/Fnv1a.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Prefs.h"

namespace holdout {
namespace {

using Fnv = engine::Fnv1a;

// Visits a parent before its children and counts each object, inactive ones included.
void HashTree(Fnv& f, const engine::GameObject& o, uint64_t& count) {
    ++count;
    f.AddText(o.Name());
    f.Add(o.ActiveInHierarchy());
    const engine::Transform& t = o.GetTransform();
    const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    const glm::quat q = t.LocalRotation();
    // Packed floats leave no padding bytes to hash. The comparison is bitwise, so 0.0 and -0.0
    // differ.
    const float pose[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    f.AddBytes(pose, sizeof pose);
    for (const engine::Transform* child : t.Children()) HashTree(f, child->GetGameObject(), count);
}

}  // namespace

StateHash HashWorldState(engine::Engine& engine) {
    Fnv f;
    StateHash out;
    const engine::Clock& clock = engine.GetClock();
    f.Add(clock.FrameCount());
    f.Add(clock.Time());
    f.Add(clock.UnscaledTime());
    f.Add(engine.GetRandom().State());
    std::vector<engine::Scene*> scenes;
    engine.Scenes().LoadedScenes(scenes);
    for (const engine::Scene* scene : scenes) {
        f.AddText(scene->Name());
        for (const engine::GameObject* root : scene->RootGameObjects()) HashTree(f, *root, out.objects);
    }
    // Without a store nothing is added and the preference count stays 0.
    if (engine::PrefStore* store = engine::Prefs::Store()) {
        std::vector<engine::PrefEntry> rows;
        store->ReadAll(rows);
        for (const auto& row : rows) {
            f.AddText(row.key);
            // The flags keep a stored 0 apart from no number at all.
            f.Add(row.hasInt);
            f.Add(row.intValue);
            f.Add(row.hasText);
            f.AddText(row.textValue);
        }
        out.prefs = rows.size();
    }
    out.value = f.Value();
    return out;
}

}  // namespace holdout
