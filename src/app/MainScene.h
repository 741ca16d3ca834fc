#pragma once
// Builder of the "Main" scene.
namespace engine {
class Scene;
}

namespace holdout {

void BuildMainScene(engine::Scene& scene);

}  // namespace holdout
