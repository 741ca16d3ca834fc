#pragma once
// Settings shared by a subtree of the interface (a panel): alpha multiplies the drawn alpha,
// interactable=false makes every button and toggle below refuse input, blocksRaycasts=false
// lets pointers pass through the subtree. Groups nest (values combine down the tree) unless
// ignoreParentGroups. A disabled group has no effect.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

    // Combined values for an object, from its own groups up to the nearest ignoreParentGroups.
    static float AlphaOf(const GameObject& object);
    // The alpha of the object's own groups; `ignoresParents` tells whether one of them stops
    // the parents' groups (a renderer walking down a tree multiplies these).
    static float OwnAlpha(const GameObject& object, bool& ignoresParents);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
