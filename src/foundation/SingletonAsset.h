#pragma once
// Singleton of a design asset: the stored asset while it is alive, else the first
// loaded asset of type T (or nothing).
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

template <typename T>
class SingletonAsset : public engine::Asset {
public:
    static T* Instance() {
        static engine::Ref<T> stored;
        if (T* alive = stored.Get()) return alive;
        if (!engine::Engine::HasCurrent()) return nullptr;
        T* first = engine::Engine::Current().GetSubsystem<engine::AssetRegistry>().template FindFirst<T>();
        stored = first;
        return first;
    }
};
