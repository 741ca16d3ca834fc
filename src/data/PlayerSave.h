#pragma once
// All progress of the player, read and written straight through the preference store:
// every getter reads the store, every setter writes it at once, nothing is cached.
// Setting Gold or Diamond announces the total read back from the store (GoldChange,
// DiamondChange). Setters do not clamp; spenders check the balance first.
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/GameEnums.h"
#include "data/ItemData.h"
#include "data/MapSaveData.h"

class PlayerSave {
public:
    static bool AlreadyInit();
    static void SetAlreadyInit(bool value);
    static bool AlreadyInitMapData();
    static void SetAlreadyInitMapData(bool value);
    static int CurrentGameLevel();
    static void SetCurrentGameLevel(int value);
    static int Gold();
    static void SetGold(int value);
    static int Diamond();
    static void SetDiamond(int value);
    static int PlayerHealthLevel();
    static void SetPlayerHealthLevel(int value);
    static int PlayerSpeedLevel();
    static void SetPlayerSpeedLevel(int value);
    static int WeaponGlobalDamageLevel();
    static void SetWeaponGlobalDamageLevel(int value);
    static int WeaponGlobalFireRateLevel();
    static void SetWeaponGlobalFireRateLevel(int value);
    static int BarrierLevel();
    static void SetBarrierLevel(int value);
    static int TrapLevel();
    static void SetTrapLevel(int value);
    static bool IsDroneUnlocked();
    static void SetIsDroneUnlocked(bool value);

    static int GetWeaponIsUsing();
    static void SetWeaponIsUsing(const WeaponLocalData& weapon);
    static void SetWeaponIsUsing(int weaponId);
    static WeaponState GetWeaponState(const WeaponLocalData& weapon);
    static WeaponState GetWeaponState(int weaponId);
    static void SetWeaponState(int weaponId, WeaponState state);
    static void SetWeaponState(const WeaponLocalData& weapon, WeaponState state);
    static int GetWeaponLevel(const WeaponLocalData& weapon);
    static int GetWeaponLevel(int weaponId);
    static void SetWeaponLevel(const WeaponLocalData& weapon, int level);
    static void SetWeaponLevel(int weaponId, int level);

    static int GetSkinIsUsing();
    static void SetSkinIsUsing(const SkinData& skin);
    static void SetSkinIsUsing(int skinId);
    static SkinState GetSkinState(const SkinData& skin);
    static SkinState GetSkinState(int skinId);
    static void SetSkinState(int skinId, SkinState state);
    static void SetSkinState(const SkinData& skin, SkinState state);

    // The in-game sound and vibration toggles ("Sound On", "Vibration On"; on by default).
    static bool SoundOnPanel();
    static void SetSoundOnPanel(bool value);
    static bool VibrationOnPanel();
    static void SetVibrationOnPanel(bool value);

    // A tutorial step's flag (PrefKeys::*_TUTORIAL): done when stored as 1.
    static bool DidTutorial(std::string_view key);
    static void DoCompleteTutorial(std::string_view key);
    // The dialogs' flags, each flushed when written except "CAN_SHOW_CONSENT": the settings
    // dialog's "SOUND_ON" and "VIBRATION_ON" (on by default), the rating prompt's
    // "CAN_SHOW_RATE" (stored inverted: 1 means never again) and the consent answer
    // "ACCEPT_CONSENT" (-1 not answered, 1 accepted, 0 declined).
    static bool SoundOn();
    static void SetSoundOn(bool value);
    static bool VibrationOn();
    static void SetVibrationOn(bool value);
    static bool CanShowRate();
    static void SetCanShowRate(bool value);
    static int AcceptConsent();
    static void SetAcceptConsent(int value);
    static bool CanShowConsent();
    static void SetCanShowConsent(bool value);

    // Stores the record's JSON under "map_save_data".
    static void SerializeMapSaveData(const MapSaveData& data);
    // The stored record; none when the key is absent or empty, and none (with an error
    // logged, the stored text left as it is) when the text is not a map record.
    static std::optional<MapSaveData> DeserializeMapSaveData();

    // First-run defaults; called first thing when the gameplay scene wakes. Flushes.
    static void InitDefault();

    // "<base>_<id>" into `buffer`; the view points into it.
    template <size_t N>
    static std::string_view ItemKey(char (&buffer)[N], std::string_view base, int id) {
        return FormatItemKey(buffer, N, base, id);
    }

private:
    static void WriteDefaults();
    static std::string_view FormatItemKey(char* buffer, size_t size, std::string_view base, int id);
};
