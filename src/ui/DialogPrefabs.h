#pragma once
// The dialog templates by resource path (PathTemplates): each builds a full-screen canvas
// with a dimmed backdrop, a panel with its title and the dialog's controls.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace Korvane {

class DialogPrefabs {
public:
    static constexpr int SORTING_ORDER = 30;  // over the HUD and its panels

    // The template at `path`; an empty prefab (with a logged error) when none is there.
    static engine::Prefab Find(std::string_view path);

    // Creates the template and returns its dialog, or nullptr.
    template <typename T>
    static T* Load(std::string_view path) {
        engine::GameObject* root = Create(path);
        return root ? root->GetComponent<T>() : nullptr;
    }

private:
    static engine::GameObject* Create(std::string_view path);
};

}  // namespace Korvane
