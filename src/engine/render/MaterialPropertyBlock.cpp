/*
 * Stores property overrides as a small list of entries, each with an id, a kind and a vec4. Names
 * turn into ids through one table shared by the whole process, and both setters go through Set,
 * both getters through Find.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// Interned property names; ids are positions, stable for the process.
std::vector<std::string>& Names() {
    // Position 0 is reserved for unknown ids, so real ids start at 1.
    static std::vector<std::string> names{""};
    return names;
}

}  // namespace

// An unknown name is added, even when a getter asks. Adding may move the strings, so a reference
// from PropertyName holds only until the next new name.
int MaterialPropertyBlock::PropertyToId(std::string_view name) {
    auto& names = Names();
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::string& MaterialPropertyBlock::PropertyName(int id) {
    const auto& names = Names();
    return (id > 0 && static_cast<size_t>(id) < names.size()) ? names[static_cast<size_t>(id)] : names[0];
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(int id) const {
    for (const Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

void MaterialPropertyBlock::Set(int id, Kind kind, const glm::vec4& value) {
    for (Entry& e : entries) {
        if (e.id == id) {
            e.kind = kind;
            e.value = value;
            return;
        }
    }
    entries.push_back({id, kind, value});
}

void MaterialPropertyBlock::SetFloat(int id, float value) { Set(id, Kind::Float, {value, 0, 0, 0}); }

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const Entry* e = Find(id);
    // The kind must match as well: an id last set as a colour gives the fallback here.
    return e && e->kind == Kind::Float ? e->value.x : fallback;
}

void MaterialPropertyBlock::SetColor(int id, const Color& c) { Set(id, Kind::Color, c.ToVec4()); }

Color MaterialPropertyBlock::GetColor(int id, const Color& fallback) const {
    const Entry* e = Find(id);
    return e && e->kind == Kind::Color ? Color(e->value.x, e->value.y, e->value.z, e->value.w) : fallback;
}

}  // namespace engine
