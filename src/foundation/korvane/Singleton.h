#pragma once
// Persistent singleton of the component kind. Its awake step does not register the
// instance: the first Instance() call finds it, or creates one and keeps it across
// scene loads. Destroying one marks the application as quitting.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "foundation/SingletonState.h"

namespace Korvane {

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return foundation_detail::FindOrCreate(State::Get(), true); }

    static bool IsExist() { return static_cast<bool>(State::Get().instance); }

    void Awake() override { State::Get().applicationIsQuitting = false; }

    void OnDestroy() override {
        auto& s = State::Get();
        s.applicationIsQuitting = true;
        if (s.instance.Get() == static_cast<T*>(this)) s.instance.Reset();
    }

private:
    using State = foundation_detail::SingletonState<T>;
};

}  // namespace Korvane
