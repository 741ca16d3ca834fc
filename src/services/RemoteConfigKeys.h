#pragma once
// The keys of the remote configuration and the name of its update message. Only the first
// four are read.
namespace RemoteConfigKeys {

inline constexpr const char* AD_CAPPING_TIME = "ad_capping_time";
inline constexpr const char* INTERS_START_LEVEL = "inters_start_level";
inline constexpr const char* POPUP_RATE_US_LEVEL = "popup_rate_us_level";
inline constexpr const char* ENABLE_AOA_OPENGAME = "enable_aoa_opengame";
inline constexpr const char* AOA_ID_TIER_1_AND = "aoa_id_tier_1_AND";
inline constexpr const char* AOA_ID_TIER_2_AND = "aoa_id_tier_2_AND";
inline constexpr const char* AOA_ID_TIER_3_AND = "aoa_id_tier_3_AND";
inline constexpr const char* POSITION_SHOW_INTER = "position_show_inter";
inline constexpr const char* UPDATE_REMOTE_CONFIGS = "UpdateRemoteConfigs";

}  // namespace RemoteConfigKeys
