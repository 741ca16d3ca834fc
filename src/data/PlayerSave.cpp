/*
 * Maps the player's progress to integer and string entries of the preference store. Flags are
 * stored as 1 or 0, single values under a fixed key, and weapon and skin values under a key joined
 * from a base word and the id. The map record goes through MapSaveData as JSON text. InitDefault
 * fills in the first-run state inside one transaction and then flushes. Of the setters, only those
 * for SoundOn, VibrationOn, CanShowRate and AcceptConsent flush by themselves.
 */
#include "data/PlayerSave.h"

#include <charconv>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/GameEvents.h"
#include "foundation/Observer.h"
#include "foundation/PrefKeys.h"

using engine::Prefs;
using namespace PrefKeys;

namespace {

constexpr size_t KEY_BUFFER = 48;
constexpr size_t LOGGED_RECORD_CHARS = 200;

// Only 1 counts as set: a missing key, 0 or 2 reads as false.
bool GetFlag(std::string_view key) { return Prefs::GetInt(key, 0) == 1; }
void SetFlag(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// The key is a view into the local `buffer`, so it must not outlive this call.
int GetItem(std::string_view base, int id) {
    char buffer[KEY_BUFFER];
    return Prefs::GetInt(PlayerSave::ItemKey(buffer, base, id), 0);
}

void SetItem(std::string_view base, int id, int value) {
    char buffer[KEY_BUFFER];
    Prefs::SetInt(PlayerSave::ItemKey(buffer, base, id), value);
}

}  // namespace

std::string_view PlayerSave::FormatItemKey(char* buffer, size_t size, std::string_view base, int id) {
    // Base words are our own constants; the id is 11 characters at most.
    const size_t n = std::min(base.size(), size - 13);
    // With a 48-byte buffer, n is at most 35: the underscore takes index 35 and 12 bytes stay for
    // the id, enough for -2147483648. A longer base is cut, so two bases alike in their first 35
    // characters would share keys. `size` must be at least 13, since the subtraction is unsigned.
    std::memcpy(buffer, base.data(), n);
    buffer[n] = '_';
    const auto r = std::to_chars(buffer + n + 1, buffer + size, id);
    return std::string_view(buffer, static_cast<size_t>(r.ptr - buffer));
}

bool PlayerSave::AlreadyInit() { return GetFlag(KEY_ALREADY_INIT); }
void PlayerSave::SetAlreadyInit(bool value) { SetFlag(KEY_ALREADY_INIT, value); }
bool PlayerSave::AlreadyInitMapData() { return GetFlag(KEY_ALREADY_INIT_MAP_DATA); }
void PlayerSave::SetAlreadyInitMapData(bool value) { SetFlag(KEY_ALREADY_INIT_MAP_DATA, value); }
int PlayerSave::CurrentGameLevel() { return Prefs::GetInt(KEY_CURRENT_GAME_LEVEL, 0); }
void PlayerSave::SetCurrentGameLevel(int value) { Prefs::SetInt(KEY_CURRENT_GAME_LEVEL, value); }

int PlayerSave::Gold() { return Prefs::GetInt(KEY_GOLD, 0); }
void PlayerSave::SetGold(int value) {
    Prefs::SetInt(KEY_GOLD, value);
    // Raised after the write, so an observer that calls Gold() sees the new total. It is raised
    // even when the value has not changed.
    Raise<EventID::GoldChange>(Gold());
}

int PlayerSave::Diamond() { return Prefs::GetInt(KEY_DIAMOND, 0); }
void PlayerSave::SetDiamond(int value) {
    Prefs::SetInt(KEY_DIAMOND, value);
    // Same order as in SetGold: store first, then announce.
    Raise<EventID::DiamondChange>(Diamond());
}

int PlayerSave::PlayerHealthLevel() { return Prefs::GetInt(KEY_PLAYER_HEALTH, 0); }
void PlayerSave::SetPlayerHealthLevel(int value) { Prefs::SetInt(KEY_PLAYER_HEALTH, value); }
int PlayerSave::PlayerSpeedLevel() { return Prefs::GetInt(KEY_PLAYER_SPEED, 0); }
void PlayerSave::SetPlayerSpeedLevel(int value) { Prefs::SetInt(KEY_PLAYER_SPEED, value); }
int PlayerSave::WeaponGlobalDamageLevel() { return Prefs::GetInt(KEY_WEAPON_GLOBAL_DAMAGE, 0); }
void PlayerSave::SetWeaponGlobalDamageLevel(int value) { Prefs::SetInt(KEY_WEAPON_GLOBAL_DAMAGE, value); }
int PlayerSave::WeaponGlobalFireRateLevel() { return Prefs::GetInt(KEY_WEAPON_GLOBAL_FIRERATE, 0); }
void PlayerSave::SetWeaponGlobalFireRateLevel(int value) { Prefs::SetInt(KEY_WEAPON_GLOBAL_FIRERATE, value); }
int PlayerSave::BarrierLevel() { return Prefs::GetInt(KEY_BARRIER, 0); }
void PlayerSave::SetBarrierLevel(int value) { Prefs::SetInt(KEY_BARRIER, value); }
int PlayerSave::TrapLevel() { return Prefs::GetInt(KEY_TRAP, 0); }
void PlayerSave::SetTrapLevel(int value) { Prefs::SetInt(KEY_TRAP, value); }
bool PlayerSave::IsDroneUnlocked() { return GetFlag(KEY_DRONE); }
void PlayerSave::SetIsDroneUnlocked(bool value) { SetFlag(KEY_DRONE, value); }

int PlayerSave::GetWeaponIsUsing() { return Prefs::GetInt(KEY_WEAPON_USING, 0); }
// The overloads that take an item pass its id on, so both forms reach the same entry.
void PlayerSave::SetWeaponIsUsing(const WeaponLocalData& weapon) { SetWeaponIsUsing(weapon.id); }
void PlayerSave::SetWeaponIsUsing(int weaponId) { Prefs::SetInt(KEY_WEAPON_USING, weaponId); }

WeaponState PlayerSave::GetWeaponState(const WeaponLocalData& weapon) { return GetWeaponState(weapon.id); }
WeaponState PlayerSave::GetWeaponState(int weaponId) {
    // A weapon never written gives the state whose value is 0. The cast relies on the store
    // holding numbers that SetWeaponState wrote.
    return static_cast<WeaponState>(GetItem(KEY_WEAPON_STATE, weaponId));
}
void PlayerSave::SetWeaponState(int weaponId, WeaponState state) {
    SetItem(KEY_WEAPON_STATE, weaponId, static_cast<int>(state));
}
void PlayerSave::SetWeaponState(const WeaponLocalData& weapon, WeaponState state) { SetWeaponState(weapon.id, state); }

int PlayerSave::GetWeaponLevel(const WeaponLocalData& weapon) { return GetWeaponLevel(weapon.id); }
int PlayerSave::GetWeaponLevel(int weaponId) { return GetItem(KEY_WEAPON_LEVEL, weaponId); }
void PlayerSave::SetWeaponLevel(const WeaponLocalData& weapon, int level) { SetWeaponLevel(weapon.id, level); }
void PlayerSave::SetWeaponLevel(int weaponId, int level) { SetItem(KEY_WEAPON_LEVEL, weaponId, level); }

int PlayerSave::GetSkinIsUsing() { return Prefs::GetInt(KEY_SKIN_USING, 0); }
void PlayerSave::SetSkinIsUsing(const SkinData& skin) { SetSkinIsUsing(skin.id); }
void PlayerSave::SetSkinIsUsing(int skinId) { Prefs::SetInt(KEY_SKIN_USING, skinId); }

SkinState PlayerSave::GetSkinState(const SkinData& skin) { return GetSkinState(skin.id); }
SkinState PlayerSave::GetSkinState(int skinId) { return static_cast<SkinState>(GetItem(KEY_SKIN_STATE, skinId)); }
void PlayerSave::SetSkinState(int skinId, SkinState state) { SetItem(KEY_SKIN_STATE, skinId, static_cast<int>(state)); }
void PlayerSave::SetSkinState(const SkinData& skin, SkinState state) { SetSkinState(skin.id, state); }

// GetFlag would not do here: it takes a missing key as false, and this toggle has to start as
// true.
bool PlayerSave::SoundOnPanel() { return Prefs::GetInt(KEY_SOUND_ON_PANEL, 1) == 1; }
void PlayerSave::SetSoundOnPanel(bool value) { Prefs::SetInt(KEY_SOUND_ON_PANEL, value ? 1 : 0); }
bool PlayerSave::VibrationOnPanel() { return Prefs::GetInt(KEY_VIBRATION_ON_PANEL, 1) == 1; }
void PlayerSave::SetVibrationOnPanel(bool value) { Prefs::SetInt(KEY_VIBRATION_ON_PANEL, value ? 1 : 0); }

bool PlayerSave::DidTutorial(std::string_view key) { return Prefs::GetInt(key, 0) == 1; }
void PlayerSave::DoCompleteTutorial(std::string_view key) { Prefs::SetInt(key, 1); }
bool PlayerSave::SoundOn() { return Prefs::GetInt(SOUND_ON, DEFAULT_SOUND_ON) == 1; }
void PlayerSave::SetSoundOn(bool value) {
    Prefs::SetInt(SOUND_ON, value ? 1 : 0);
    Prefs::Flush();
}
bool PlayerSave::VibrationOn() { return Prefs::GetInt(VIBRATION_ON, DEFAULT_VIBRATION_ON) == 1; }
void PlayerSave::SetVibrationOn(bool value) {
    Prefs::SetInt(VIBRATION_ON, value ? 1 : 0);
    Prefs::Flush();
}
// The inversion makes a missing key mean yes: it reads as 0, so the answer is true.
// SetCanShowRate(false) stores 1, and the answer is then false until SetCanShowRate(true).
bool PlayerSave::CanShowRate() { return Prefs::GetInt(CAN_SHOW_RATE, 0) == 0; }
void PlayerSave::SetCanShowRate(bool value) {
    Prefs::SetInt(CAN_SHOW_RATE, value ? 0 : 1);
    Prefs::Flush();
}
int PlayerSave::AcceptConsent() { return Prefs::GetInt(ACCEPT_CONSENT, DEFAULT_ACCEPT_CONSENT); }
void PlayerSave::SetAcceptConsent(int value) {
    Prefs::SetInt(ACCEPT_CONSENT, value);
    Prefs::Flush();
}
// Unlike CanShowRate, this is false until it is set.
bool PlayerSave::CanShowConsent() { return GetFlag(CAN_SHOW_CONSENT); }
void PlayerSave::SetCanShowConsent(bool value) { SetFlag(CAN_SHOW_CONSENT, value); }

void PlayerSave::SerializeMapSaveData(const MapSaveData& data) { Prefs::SetString(KEY_MAP_SAVE_DATA, data.ToJson()); }

std::optional<MapSaveData> PlayerSave::DeserializeMapSaveData() {
    const std::string text = Prefs::GetString(KEY_MAP_SAVE_DATA, "");
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<MapSaveData> data = MapSaveData::FromJson(text, error);
    if (!data) {
        // A broken record may be any size: the log gets its start and its length.
        const bool cut = text.size() > LOGGED_RECORD_CHARS;
        // A 200-byte text is logged whole; from 201 bytes on, the first 200 are followed by dots.
        // substr stops at the end of a shorter text.
        engine::Log::Error("PlayerSave: the stored \"" + std::string(KEY_MAP_SAVE_DATA) + "\" is not a map record (" +
                           error + "); it is left as it is. Text (" + std::to_string(text.size()) + " bytes): " +
                           text.substr(0, LOGGED_RECORD_CHARS) + (cut ? "..." : ""));
    }
    return data;
}

void PlayerSave::InitDefault() {
    {
        // The first-run writes land together: a crash in between leaves the store as it was.
        Prefs::Transaction scope;
        WriteDefaults();
    }
    // Stands after the inner block so that the transaction has ended before the flush.
    Prefs::Flush();
}

// Writing each value back to itself gives a missing key its default and leaves a stored one alone:
// a missing gold entry becomes 0, 350 stays 350. SetGold and SetDiamond also announce the totals,
// on later runs as well, while the transaction is still open.
void PlayerSave::WriteDefaults() {
    SetCurrentGameLevel(CurrentGameLevel());
    SetGold(Gold());
    SetDiamond(Diamond());
    SetPlayerHealthLevel(PlayerHealthLevel());
    SetPlayerSpeedLevel(PlayerSpeedLevel());
    SetWeaponGlobalDamageLevel(WeaponGlobalDamageLevel());
    SetWeaponGlobalFireRateLevel(WeaponGlobalFireRateLevel());
    SetBarrierLevel(BarrierLevel());
    SetTrapLevel(TrapLevel());

    // On later runs the states must be left alone, or a rifle state changed since the first run
    // would go back to Unlocked.
    if (!AlreadyInit()) {
        SetSkinState(static_cast<int>(SkinID::Default), SkinState::Unlocked);
        SetWeaponState(static_cast<int>(WeaponID::Rifle), WeaponState::Unlocked);
        // Starts at 1, so id 0 is not touched here. The Rifle write has to come first: its state
        // is then no longer Undiscovered and the loop passes over it.
        for (int id = 1; id < WEAPON_ID_COUNT; ++id)
            if (GetWeaponState(id) == WeaponState::Undiscovered) SetWeaponState(id, WeaponState::Unlockable);
        SetAlreadyInit(true);
    }
}
