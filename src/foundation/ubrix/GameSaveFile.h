#pragma once
// A small general save-file record, kept as JSON text in the preference store under the
// save file's name: {"curGameLevel":0,"gold":0}.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ubrix {

class GameSaveFile {
public:
    int32_t curGameLevel = 0;
    int64_t gold = 0;

    int32_t CurrentGameLevel() const { return curGameLevel; }
    void SetCurrentGameLevel(int32_t value) { curGameLevel = value; }

    std::string ToJson() const;
};

class GameSaveFileExtend {
public:
    // Stores the record's JSON form under `fileName`.
    static void Save(const GameSaveFile& file, std::string_view fileName);
    // False (record untouched) when the key is absent. Otherwise the stored values
    // overwrite the record's; fields missing from the text keep theirs. Text that is not
    // a JSON object is logged as an error with its content and loads nothing (false).
    static bool Load(GameSaveFile& file, std::string_view fileName);
};

}  // namespace Ubrix
