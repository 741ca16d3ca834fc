#pragma once
// Where the player stands in the environment between levels: "LEVEL n", a bar of steps (played,
// current, to come) and the pictures of this environment and the next, each named "WORLD n"
// (the names are ours: pictures without art would not tell the worlds apart).
// Bus: hears EndGameLevel (after the gameplay, which has advanced the stored level by then).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EnvironmentProgress : public engine::Component {
public:
    engine::Ref<engine::GameObject> environmentPanel;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Image> currEnvironmentImg;
    engine::Ref<engine::Image> nextEnvironmentImg;
    std::vector<engine::Ref<engine::Image>> environmentBarSteps;
    std::array<std::string, 3> environmentBarStepFillSprites;  // played, current, to come
    std::vector<std::string> environmentImg;  // by environment, one more than the last index
    engine::Ref<engine::Text> currEnvironmentName;
    engine::Ref<engine::Text> nextEnvironmentName;  // empty past the last environment

    static constexpr int ENVIRONMENT_COUNT = 3;

    void Start() override;
    void UpdateBar();
    void FillEnvironmentBar(int n);
    void SetCurrentEnvironmentImage(const std::string& picture);
    void SetNextEnvironmentImage(const std::string& picture);
};
