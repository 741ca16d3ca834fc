#pragma once
// A game world with a screen canvas from the interface kit, and a way to see which
// feedback an element gave: the accept pulse grows it, the refuse shake moves it sideways.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "kit/InterfaceKit.h"
#include "support/GameTestWorld.h"

namespace kit_test {

enum class Feedback { None, Pulse, Shake, Both };

inline const char* Name(Feedback f) {
    switch (f) {
        case Feedback::None: return "none";
        case Feedback::Pulse: return "pulse";
        case Feedback::Shake: return "shake";
        case Feedback::Both: return "both";
    }
    return "?";
}

class KitTestWorld : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        canvas = InterfaceKit::MakeScreenCanvas("Canvas");
    }

    // What `t` does over the next `seconds`, from where it rests now.
    Feedback Watch(engine::Transform& t, float seconds = 0.4f) {
        const glm::vec3 rest = t.LocalPosition();
        float grew = 0.0f, moved = 0.0f;
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            grew = std::max(grew, t.LocalScale().x - 1.0f);
            moved = std::max(moved, std::abs(t.LocalPosition().x - rest.x));
        }
        const bool pulse = grew > 0.2f, shake = moved > 10.0f;
        return pulse && shake ? Feedback::Both : pulse ? Feedback::Pulse : shake ? Feedback::Shake : Feedback::None;
    }

    engine::Canvas* canvas = nullptr;
};

}  // namespace kit_test
