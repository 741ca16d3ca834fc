#pragma once
// The stored state of one environment's map. Lists follow the map's own lists by
// position. Stored as compact JSON with the field names below as keys, in this order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RoomSaveData {
    bool isUnlocked = false;
    bool operator==(const RoomSaveData&) const = default;
};

struct GuardSaveData {
    int32_t level = 0;
    bool operator==(const GuardSaveData&) const = default;
};

struct TrapSaveData {
    bool isUnlocked = false;
    bool operator==(const TrapSaveData&) const = default;
};

struct ChestSaveData {
    bool isOpened = false;
    bool operator==(const ChestSaveData&) const = default;
};

struct MapSaveData {
    std::vector<RoomSaveData> roomSaveDatas;
    std::vector<GuardSaveData> guardSaveDatas;
    std::vector<TrapSaveData> trapSaveDatas;
    std::vector<ChestSaveData> chestSaveDatas;
    std::vector<int32_t> blockerGoldReceived;

    bool operator==(const MapSaveData&) const = default;

    // {"roomSaveDatas":[{"isUnlocked":true}],"guardSaveDatas":[{"level":0}],...}
    std::string ToJson() const;

    // Parses the stored form. Missing lists stay empty and unknown keys are ignored;
    // anything else off the form fails with `error` naming the JSON path.
    static std::optional<MapSaveData> FromJson(std::string_view text, std::string& error);
};
