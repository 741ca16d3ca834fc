/*
 * Converts the map's saved state to compact JSON text and back. ToJson builds an ordered object
 * list by list. FromJson parses the text, then runs ReadList over the five lists, with ReadItem
 * taking one named field from a record and ReadBool or ReadInt checking its value. The JSON path
 * grows on the way down, and the first failing check fills `error` and stops the rest.
 */
#include "data/MapSaveData.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Starting from array() makes an empty list print as [] and not null, which ReadList would refuse.
template <typename T, typename F>
OrderedJson ListOf(const std::vector<T>& list, F&& item) {
    OrderedJson array = OrderedJson::array();
    for (const T& v : list) array.push_back(item(v));
    return array;
}

// Reads list `key` of `root` into `out`, one element at a time through `read`.
template <typename T, typename F>
bool ReadList(const Json& root, const char* key, std::vector<T>& out, std::string& error, F&& read) {
    const auto it = root.find(key);
    // Not an error: `out` is left as the caller passed it.
    if (it == root.end()) return true;
    if (!it->is_array()) {
        error = std::string(key) + ": expected an array";
        return false;
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        // Value-initialised, so a field that the record lacks keeps the default of its struct.
        T value{};
        if (!read((*it)[i], value, path)) return false;
        out.push_back(value);
    }
    return true;
}

bool ReadInt(const Json& value, int32_t& out, const std::string& path, std::string& error) {
    // The parser keeps non-negative whole numbers as unsigned, so they are compared as uint64_t:
    // 18446744073709551615 read as int64_t would become -1 and pass. 2147483647 is taken,
    // 2147483648 refused. A number written with a fraction part, even 3.0, is a float to the
    // parser and is refused.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        error = path + ": expected a 32-bit whole number";
        return false;
    }
    out = value.get<int32_t>();
    return true;
}

// An object whose one field is read by `field`; an absent field keeps its default.
template <typename F>
bool ReadItem(const Json& item, const char* name, const std::string& path, std::string& error, F&& field) {
    if (!item.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    const auto it = item.find(name);
    // An item {} passes and leaves the default. A field that is found is checked under a longer
    // path, such as guardSaveDatas[0].level.
    return it == item.end() || field(*it, path + "." + name);
}

bool ReadBool(const Json& value, bool& out, const std::string& path, std::string& error) {
    if (!value.is_boolean()) {
        error = path + ": expected true or false";
        return false;
    }
    out = value.get<bool>();
    return true;
}

// A list of one-flag records, such as [{"isUnlocked":true}].
template <typename T>
bool ReadFlags(const Json& root, const char* key, const char* field, std::vector<T>& out, bool T::*member,
               std::string& error) {
    // The member pointer says which bool to fill, so the three record types share this code.
    return ReadList(root, key, out, error, [&](const Json& j, T& item, const std::string& p) {
        return ReadItem(j, field, p, error,
                        [&](const Json& v, const std::string& f) { return ReadBool(v, item.*member, f, error); });
    });
}

}  // namespace

std::string MapSaveData::ToJson() const {
    // ordered_json keeps the order of insertion; plain json would sort the keys by name.
    OrderedJson root = OrderedJson::object();
    root["roomSaveDatas"] = ListOf(roomSaveDatas, [](const RoomSaveData& r) {
        return OrderedJson{{"isUnlocked", r.isUnlocked}};
    });
    root["guardSaveDatas"] = ListOf(guardSaveDatas, [](const GuardSaveData& g) {
        return OrderedJson{{"level", g.level}};
    });
    root["trapSaveDatas"] = ListOf(trapSaveDatas, [](const TrapSaveData& t) {
        return OrderedJson{{"isUnlocked", t.isUnlocked}};
    });
    root["chestSaveDatas"] = ListOf(chestSaveDatas, [](const ChestSaveData& c) {
        return OrderedJson{{"isOpened", c.isOpened}};
    });
    root["blockerGoldReceived"] = ListOf(blockerGoldReceived, [](int32_t v) { return OrderedJson(v); });
    return root.dump();
}

std::optional<MapSaveData> MapSaveData::FromJson(std::string_view text, std::string& error) {
    // With exceptions turned off by the last argument, bad text gives a discarded value instead of
    // a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    MapSaveData data;
    // && stops at the first list that fails, so `error` names that problem; lists read before it
    // are dropped with `data`.
    const bool ok =
        ReadFlags(root, "roomSaveDatas", "isUnlocked", data.roomSaveDatas, &RoomSaveData::isUnlocked, error) &&
        ReadList(root, "guardSaveDatas", data.guardSaveDatas, error,
                 [&](const Json& j, GuardSaveData& g, const std::string& p) {
                     return ReadItem(j, "level", p, error, [&](const Json& v, const std::string& f) {
                         return ReadInt(v, g.level, f, error);
                     });
                 }) &&
        ReadFlags(root, "trapSaveDatas", "isUnlocked", data.trapSaveDatas, &TrapSaveData::isUnlocked, error) &&
        ReadFlags(root, "chestSaveDatas", "isOpened", data.chestSaveDatas, &ChestSaveData::isOpened, error) &&
        ReadList(root, "blockerGoldReceived", data.blockerGoldReceived, error,
                 [&](const Json& j, int32_t& v, const std::string& p) { return ReadInt(j, v, p, error); });
    if (!ok) return std::nullopt;
    return data;
}
