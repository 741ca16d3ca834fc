#pragma once
// Stacks its canvases in list order: canvas i gets sorting order i. No bus events.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

class CanvasOrder : public engine::Component {
public:
    std::vector<engine::Ref<engine::Canvas>> canvases;

    void Sort();
};
