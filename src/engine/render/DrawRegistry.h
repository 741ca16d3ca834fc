#pragma once
// What is there to draw: renderers, lines and particle effects that are active and
// enabled, kept by the components themselves so a renderer never searches the scene.
// Order is not kept (removal swaps with the last entry).
#include <algorithm>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Renderer;
class LineRenderer;
class ParticleEffect;

class DrawRegistry final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;

    template <typename T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <typename T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    }

    std::vector<Renderer*> renderers;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleEffect*> particles;
};

}  // namespace engine
