#pragma once
// Loaded data assets (design data and the like). Assets are Objects, so Refs to them
// read as empty once unloaded; the registry owns them and keeps load order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Asset : public Object {
public:
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    std::string name;
};

class AssetRegistry final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;

    template <typename T>
    T* Add(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        assets.push_back(std::move(asset));
        return raw;
    }
    // Every loaded asset of type T, in load order.
    template <typename T>
    void FindAll(std::vector<T*>& out) const {
        for (const auto& a : assets)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    }
    template <typename T>
    T* FindFirst() const {
        for (const auto& a : assets)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    void Unload(const Asset* asset) {
        std::erase_if(assets, [asset](const std::unique_ptr<Asset>& a) { return a.get() == asset; });
    }
    void UnloadAll() { assets.clear(); }
    size_t Count() const { return assets.size(); }

private:
    std::vector<std::unique_ptr<Asset>> assets;
};

}  // namespace engine
