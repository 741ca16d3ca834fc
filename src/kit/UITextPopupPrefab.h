#pragma once
// Floating value texts: the pooled label (a text with its UITextPopup) and the scene's
// popup manager with its gold and diamond pools, built on a canvas.
#include "engine/core/Color.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "kit/InterfaceKit.h"

class UITextPopupManager;

class UITextPopupPrefab {
public:
    static constexpr engine::Color GOLD_TEXT = engine::Color::Hex(0xFFD23F);
    static constexpr engine::Color DIAMOND_TEXT = engine::Color::Hex(0x5AC8FA);

    static engine::Prefab Label(const engine::Color& color, int fontSize = 34);
    // The manager under `canvas`, its pools placed at `goldAt` and `diamondAt` (the labels
    // rise from there), each holding `poolSize` labels.
    static UITextPopupManager* BuildManager(engine::Transform& canvas, const InterfaceKit::Box& goldAt,
                                            const InterfaceKit::Box& diamondAt, int poolSize);
};
