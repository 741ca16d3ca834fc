#pragma once
// Loads the save-file record when it wakes and writes it back when the application
// quits or goes to the background. Survives scene changes.
#include <string>

#include "foundation/Singleton.h"
#include "foundation/ubrix/GameSaveFile.h"

namespace Ubrix {

class SaveLoad : public Singleton<SaveLoad> {
public:
    std::string fileName = "gamesave.gd";
    GameSaveFile saveFile;

    // The record of the singleton; nullptr while the application quits.
    static GameSaveFile* SaveFile();

    // Stores the record and flushes the store.
    void Save();

    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

protected:
    void AwakeIfExist() override;
};

}  // namespace Ubrix
