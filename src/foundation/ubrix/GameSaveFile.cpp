/*
 * Writes the record as JSON text into the preference store and reads it back field by field.
 * Loading first requires a key whose text parses to an object, then copies over each field whose
 * stored number fits the field's type. A bad field costs only itself, while text that is not an
 * object fails the whole load.
 */
#include "foundation/ubrix/GameSaveFile.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"

namespace Ubrix {
namespace {

template <typename T>
void ReadField(const nlohmann::json& root, const char* key, T& field, std::string_view fileName) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    // Unsigned values are compared as uint64_t and the others as int64_t, so the range test itself
    // cannot wrap. For an int32_t field 3000000000 exceeds 2147483647 and is refused; 2.0 is
    // refused too, being stored as a floating-point number.
    const bool fits =
        it->is_number_integer() &&
        (it->is_number_unsigned() ? it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                  : it->template get<int64_t>() >= std::numeric_limits<T>::min() &&
                                        it->template get<int64_t>() <= std::numeric_limits<T>::max());
    if (!fits) {
        engine::Log::Warning("Save file '" + std::string(fileName) + "': \"" + key + "\" holds " + it->dump() +
                             ", not a whole number of its range; keeping " + std::to_string(field) + ".");
        return;
    }
    field = it->template get<T>();
}

}  // namespace

std::string GameSaveFile::ToJson() const {
    // ordered_json keeps insertion order, so curGameLevel is written before gold.
    nlohmann::ordered_json root;
    root["curGameLevel"] = curGameLevel;
    root["gold"] = gold;
    return root.dump();
}

void GameSaveFileExtend::Save(const GameSaveFile& file, std::string_view fileName) {
    engine::Prefs::SetString(fileName, file.ToJson());
}

bool GameSaveFileExtend::Load(GameSaveFile& file, std::string_view fileName) {
    if (!engine::Prefs::HasKey(fileName)) return false;
    const std::string text = engine::Prefs::GetString(fileName, "");
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("Save file '" + std::string(fileName) +
                           "' does not hold a JSON object; starting from a fresh record. The stored text was: " + text);
        return false;
    }
    ReadField(root, "curGameLevel", file.curGameLevel, fileName);
    ReadField(root, "gold", file.gold, fileName);
    return true;
}

}  // namespace Ubrix
