#pragma once
// Builder of the "Menu" scene: a title screen whose play button opens "Main" through the
// transition; the back key there quits.
namespace engine {
class Scene;
}

namespace holdout {

void BuildMenuScene(engine::Scene& scene);

}  // namespace holdout
