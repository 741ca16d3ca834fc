#pragma once
// What the scene's editor data says about ad networks: the platforms, the networks, the
// banner placement and kind, and one settings record per platform.
#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Ads {

enum class SupportedPlatforms : uint8_t { Android = 0, IOS = 1, Windows = 2 };

// 1 is the network of the app-open ads; 2 and 3 are served by the mediation adapter.
enum class SupportedAdvertisers : uint8_t { None = 0, AppOpenNetwork = 1, MediationPartner = 2, Mediation = 3 };

enum class BannerPosition : uint8_t { TOP = 0, BOTTOM = 1 };
enum class BannerType : uint8_t { Banner = 0, SmartBanner = 1, Adaptive = 2 };

struct AdvertiserSettings {
    SupportedPlatforms platform = SupportedPlatforms::Android;
    std::string appId;
    std::string idBanner;
    std::string idInterstitial;
    std::string idRewarded;
};

using PlatformSettings = std::vector<AdvertiserSettings>;

// The app-open ad units of one platform, best-paying tier first.
struct AppOpenAdvertiserSettings {
    SupportedPlatforms platform = SupportedPlatforms::Android;
    std::string appId;
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;
};

}  // namespace Korvane::Ads
