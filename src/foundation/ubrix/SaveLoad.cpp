/*
 * Keeps one save record in memory between a load on waking and the later writes to the preference
 * store. KEY_OLD_PLAYER decides whether stored data is read at all.
 */
#include "foundation/ubrix/SaveLoad.h"

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "foundation/PrefKeys.h"

namespace Ubrix {

GameSaveFile* SaveLoad::SaveFile() {
    SaveLoad* instance = Instance();
    return instance ? &instance->saveFile : nullptr;
}

void SaveLoad::AwakeIfExist() {
    // Without the old-player key this fresh record is what gets saved, replacing anything stored
    // under fileName.
    saveFile = GameSaveFile{};
    if (engine::Prefs::HasKey(PrefKeys::KEY_OLD_PLAYER)) GameSaveFileExtend::Load(saveFile, fileName);
    GameSaveFileExtend::Save(saveFile, fileName);
    // Set after the record is written, so the next start will load it.
    engine::Prefs::SetInt(PrefKeys::KEY_OLD_PLAYER, 1);
    engine::Prefs::Flush();
    engine::DontDestroyOnLoad(GetGameObject());
}

void SaveLoad::Save() {
    GameSaveFileExtend::Save(saveFile, fileName);
    engine::Prefs::Flush();
}

// A duplicate waiting for its deferred destroy holds a fresh record: it must not write.
void SaveLoad::OnApplicationQuit() {
    if (!IsDestroyByDuplicate()) GameSaveFileExtend::Save(saveFile, fileName);
}

void SaveLoad::OnApplicationPause(bool paused) {
    if (paused && !IsDestroyByDuplicate()) GameSaveFileExtend::Save(saveFile, fileName);
}

}  // namespace Ubrix
