#pragma once
// Every key of the preference store, in one place. The store outlives the program's
// versions: these texts are a stored format and never change.
#include <string_view>

namespace PrefKeys {

// Progress (PlayerSave); int, default 0. Booleans are 1 or 0.
inline constexpr std::string_view KEY_ALREADY_INIT = "already_init";
inline constexpr std::string_view KEY_ALREADY_INIT_MAP_DATA = "already_init_map_data";
inline constexpr std::string_view KEY_CURRENT_GAME_LEVEL = "current_game_level";
inline constexpr std::string_view KEY_GOLD = "gold";
inline constexpr std::string_view KEY_DIAMOND = "diamond";
inline constexpr std::string_view KEY_PLAYER_HEALTH = "player_health";
inline constexpr std::string_view KEY_PLAYER_SPEED = "player_speed";
inline constexpr std::string_view KEY_WEAPON_GLOBAL_DAMAGE = "weapon_global_damage";
inline constexpr std::string_view KEY_WEAPON_GLOBAL_FIRERATE = "weapon_global_firerate";
inline constexpr std::string_view KEY_BARRIER = "barrier";
inline constexpr std::string_view KEY_TRAP = "trap";
inline constexpr std::string_view KEY_DRONE = "drone";
inline constexpr std::string_view KEY_WEAPON_USING = "weapon_using";
inline constexpr std::string_view KEY_SKIN_USING = "skin_using";

// Per item: "<base>_<id>", e.g. weapon_level_3; int, default 0.
inline constexpr std::string_view KEY_WEAPON_STATE = "weapon_state";
inline constexpr std::string_view KEY_WEAPON_LEVEL = "weapon_level";
inline constexpr std::string_view KEY_SKIN_STATE = "skin_state";

// Map state of the current environment; text (JSON of MapSaveData), absent until stored.
inline constexpr std::string_view KEY_MAP_SAVE_DATA = "map_save_data";

// Tutorial steps; int, 1 when done, default 0.
inline constexpr std::string_view DRAG_TO_MOVE_TUTORIAL = "drag_to_move_tutorial";
inline constexpr std::string_view UNLOCK_ROOM_TUTORIAL = "unlock_room_tutorial";
inline constexpr std::string_view UPGRADE_GUN_TUTORIAL = "upgrade_gun_tutorial";
inline constexpr std::string_view REBUILD_TUTORIAL = "rebuild_tutorial";
inline constexpr std::string_view START_TUTORIAL = "start_tutorial";

// In-game settings panel; int, default 1.
inline constexpr std::string_view KEY_SOUND_ON_PANEL = "Sound On";
inline constexpr std::string_view KEY_VIBRATION_ON_PANEL = "Vibration On";

// Dialogs; int. SOUND_ON, VIBRATION_ON default 1; CAN_SHOW_RATE default 0 (1: never
// prompt again); ACCEPT_CONSENT default -1 (-1 not asked, 1 accepted, 0 declined);
// CAN_SHOW_CONSENT set to 1 once answered.
inline constexpr std::string_view SOUND_ON = "SOUND_ON";
inline constexpr std::string_view VIBRATION_ON = "VIBRATION_ON";
inline constexpr std::string_view CAN_SHOW_RATE = "CAN_SHOW_RATE";
inline constexpr std::string_view ACCEPT_CONSENT = "ACCEPT_CONSENT";
inline constexpr std::string_view CAN_SHOW_CONSENT = "CAN_SHOW_CONSENT";

// Analytics; int. days_played default 0, latest_day default -1, the counts default 0.
inline constexpr std::string_view KEY_DAYS_PLAYED = "days_played";
inline constexpr std::string_view KEY_LATEST_DAY = "latest_day";
inline constexpr std::string_view KEY_IMPDAU_INTER_PASSED = "impdau_inter_passed";
inline constexpr std::string_view KEY_IMPDAU_REWARD_PASSED = "impdau_reward_passed";

// Save file: "old_player" (int, 1 once the record was made) and the file's own name
// (text, JSON of the record; "gamesave.gd" unless the scene names another).
inline constexpr std::string_view KEY_OLD_PLAYER = "old_player";
inline constexpr std::string_view KEY_SAVE_FILE = "gamesave.gd";

// Defaults that are not 0.
inline constexpr int DEFAULT_SOUND_ON = 1;
inline constexpr int DEFAULT_VIBRATION_ON = 1;
inline constexpr int DEFAULT_ACCEPT_CONSENT = -1;
inline constexpr int DEFAULT_LATEST_DAY = -1;

}  // namespace PrefKeys
