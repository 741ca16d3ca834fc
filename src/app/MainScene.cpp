#include "app/MainScene.h"

#include "app/SampleScene.h"
#include "data/PlayerSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/ubrix/SaveLoad.h"

namespace holdout {
namespace {

// STAND-IN for GPBrenvale: the game loop replaces this with the real gameplay object,
// whose awake step writes the first-run defaults in the same way.
class FirstRunDefaultsStandIn : public engine::Component {
public:
    void Awake() override { PlayerSave::InitDefault(); }
};

}  // namespace

void BuildMainScene(engine::Scene& scene) {
    scene.CreateGameObject("GPBrenvale (stand-in)")->AddComponent<FirstRunDefaultsStandIn>();
    scene.CreateGameObject("SaveLoad")->AddComponent<Ubrix::SaveLoad>();
    // Until the game's scenes exist, the engine sample fills the window.
    BuildSampleScene(scene);
}

}  // namespace holdout
