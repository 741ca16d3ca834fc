#include "console/StateHash.h"

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/base/Random.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefStore.h"

namespace holdout {
namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ULL;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

void HashTree(Fnv& f, const engine::GameObject& o, uint64_t& count) {
    ++count;
    f.Text(o.Name());
    f.Value(o.ActiveInHierarchy());
    const engine::Transform& t = o.GetTransform();
    const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    const glm::quat q = t.LocalRotation();
    const float pose[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    f.Bytes(pose, sizeof pose);
    for (const engine::Transform* child : t.Children()) HashTree(f, child->GetGameObject(), count);
}

}  // namespace

StateHash HashWorldState(engine::Engine& engine) {
    Fnv f;
    StateHash out;
    const engine::Clock& clock = engine.GetClock();
    f.Value(clock.FrameCount());
    f.Value(clock.Time());
    f.Value(clock.UnscaledTime());
    f.Value(engine.GetRandom().State());
    std::vector<engine::Scene*> scenes;
    engine.Scenes().LoadedScenes(scenes);
    for (const engine::Scene* scene : scenes) {
        f.Text(scene->Name());
        for (const engine::GameObject* root : scene->RootGameObjects()) HashTree(f, *root, out.objects);
    }
    if (engine::PrefStore* store = engine::Prefs::Store()) {
        std::vector<engine::PrefEntry> rows;
        store->ReadAll(rows);
        for (const auto& row : rows) {
            f.Text(row.key);
            f.Value(row.hasInt);
            f.Value(row.intValue);
            f.Value(row.hasText);
            f.Text(row.textValue);
        }
        out.prefs = rows.size();
    }
    out.value = f.h;
    return out;
}

}  // namespace holdout
