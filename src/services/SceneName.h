#pragma once
// The application's scenes by build index; a scene is loaded by its value's name.
#include <cstdint>

namespace Korvane {

enum class SceneName : int32_t { Preload = 0, Main = 1, Menu = 2 };

constexpr const char* SceneNameOf(SceneName scene) {
    switch (scene) {
        case SceneName::Preload: return "Preload";
        case SceneName::Main: return "Main";
        case SceneName::Menu: return "Menu";
    }
    return "Main";
}

}  // namespace Korvane
