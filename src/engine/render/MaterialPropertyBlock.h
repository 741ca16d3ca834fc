#pragma once
// Per-renderer overrides of material properties (a hit flash's "_Lumin"), by property id.
// Ids come from PropertyToId and are the same for every block; PropertyName maps back for a
// renderer binding shader uniforms. Setting an existing property never allocates.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);  // empty for an unknown id

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return GetFloat(PropertyToId(name), fallback);
    }
    float GetFloat(int id, float fallback = 0.0f) const;
    void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToId(name), value); }
    void SetColor(int id, const Color& value);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const {
        return GetColor(PropertyToId(name), fallback);
    }
    Color GetColor(int id, const Color& fallback = Color::White()) const;
    bool Has(int id) const { return Find(id) != nullptr; }

    void Clear() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }

    enum class Kind : uint8_t { Float, Color };
    struct Entry {
        int id;
        Kind kind;
        glm::vec4 value;  // a float in x
    };
    const std::vector<Entry>& Entries() const { return entries; }

private:
    const Entry* Find(int id) const;
    void Set(int id, Kind kind, const glm::vec4& value);

    std::vector<Entry> entries;
};

}  // namespace engine
