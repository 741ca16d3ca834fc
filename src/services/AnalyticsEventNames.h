/*
 * Keeps the event names as string constants in two namespaces, one for each service, so that
 * senders share one spelling. The text is what a service receives: a constant can be renamed
 * freely, but a changed string counts as a different event.
 */
#pragma once
// Event names as the analytics and the attribution services know them. Some are declared for
// the services but never sent by the game ("level_engage", "ad_inter_load", ...).
namespace AnalyticsEventNames {

inline constexpr const char* LEVEL_ENGAGE = "level_engage";
inline constexpr const char* LEVEL_ENGAGE_PASSED = "level_engage_passed";
inline constexpr const char* IMPDAU_INTER_PASSED = "impdau_inter_passed";
inline constexpr const char* IMPDAU_REWARD_PASSED = "impdau_reward_passed";
// The text of this name and the next has a part that the constant leaves out, so search for the
// string as well as the constant.
inline constexpr const char* AD_IMPRESSION_MAX = "ad_impression_zarnel_max";
inline constexpr const char* AD_IMPRESSION_IRONSOURCE = "ad_impression_zarnel_ironsource";
inline constexpr const char* LEVEL_START = "level_start";
inline constexpr const char* LEVEL_WIN = "level_win";
inline constexpr const char* LEVEL_LOSE = "level_lose";
inline constexpr const char* INTERSTITIAL_SHOW = "interstitial_show";
inline constexpr const char* AD_INTER_LOAD = "ad_inter_load";
inline constexpr const char* AD_INTER_FAIL = "ad_inter_fail";
inline constexpr const char* AD_CLICK_INTERSTITIAL = "ad_click_interstitial";
inline constexpr const char* REWARDED_VIDEO_SHOW = "rewarded_video_show";
inline constexpr const char* ADS_REWARD_OFFER = "ads_reward_offer";
inline constexpr const char* ADS_REWARD_FAIL = "ads_reward_fail";
inline constexpr const char* AD_CLICK_REWARD = "ad_click_reward";
inline constexpr const char* AD_CLICK_BANNER = "ad_click_banner";
inline constexpr const char* LEVEL_REACH = "level_reach";
inline constexpr const char* DAYS_PLAYING = "days_playing";
// The one value here with capital letters; text comparison is case-sensitive, so keep it exactly
// as written.
inline constexpr const char* AD_RECORD_IMPRESSION_AOA = "ad_OnAdDidRecordImpression_aoa";
inline constexpr const char* GOLD_EARN = "gold_earn";
inline constexpr const char* GOLD_SPEND = "gold_spend";
inline constexpr const char* DIAMOND_EARN = "diamond_earn";
inline constexpr const char* DIAMOND_SPEND = "diamond_spend";

}  // namespace AnalyticsEventNames

namespace AttributionEventNames {

// This name and the next also exist in AnalyticsEventNames with equal text. Qualify them, since
// using both namespaces in one scope makes the plain name ambiguous.
inline constexpr const char* INTERSTITIAL_SHOW = "interstitial_show";
inline constexpr const char* REWARDED_VIDEO_SHOW = "rewarded_video_show";
inline constexpr const char* REWARDED_VIDEO_COMPLETED = "rewarded_video_completed";

}  // namespace AttributionEventNames
