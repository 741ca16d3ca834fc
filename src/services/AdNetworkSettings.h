#pragma once
// How the local ad network behaves, read from content/ads.json: per format the load latency
// (real seconds), the fill rate (share of loads that fill), how long a shown ad runs, the
// revenue of one impression, and a script of outcomes the next ads take. A broken file is
// refused whole with one line per fault naming the file and the JSON path.
//
// {"network": "...", "countryCode": "..", "mediation": {"appId", "idBanner", "idInterstitial",
//  "idRewarded"}, "appOpen": {"appId", "tiers": [3 ids]},
//  "formats": {"rewarded"|"interstitial"|"banner"|"appOpen": {"loadLatency", "fillRate",
//  "duration", "revenue", "script": ["fail"|"complete"|"close", ...]}}}
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Ads {

enum class AdFormat : uint8_t { Rewarded = 0, Interstitial = 1, Banner = 2, AppOpen = 3 };
constexpr size_t AD_FORMAT_COUNT = 4;

// What the next ad of a format does: fails to fill, plays to its end, or is closed early.
enum class AdOutcome : uint8_t { Fail = 0, Complete = 1, Close = 2 };

struct AdNetworkSettings {
    struct Format {
        float loadLatency = 1.0f;
        float fillRate = 1.0f;
        float duration = 5.0f;
        double revenue = 0.0;
        std::vector<AdOutcome> script;
    };

    static constexpr const char* FILE_NAME = "ads.json";
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    static constexpr int MAX_NESTING = 16;
    static constexpr size_t APP_OPEN_TIERS = 3;

    std::string network = "LocalNetwork";
    std::string countryCode = "ZZ";
    std::string appId;
    std::string idBanner;
    std::string idInterstitial;
    std::string idRewarded;
    std::string appOpenAppId;
    std::array<std::string, APP_OPEN_TIERS> appOpenTiers;
    std::array<Format, AD_FORMAT_COUNT> formats;

    const Format& Of(AdFormat format) const { return formats[static_cast<size_t>(format)]; }

    // False with `errors` ("<file>: <path>: expected ...") and `out` untouched.
    static bool LoadFile(const std::string& path, AdNetworkSettings& out, std::vector<std::string>& errors);
    static bool LoadText(std::string_view text, const std::string& fileLabel, AdNetworkSettings& out,
                         std::vector<std::string>& errors);

    // "rewarded", "interstitial", "banner", "appOpen".
    static const char* FormatName(AdFormat format);
    static std::optional<AdFormat> ParseFormat(std::string_view name);
    // "fail", "complete", "close".
    static const char* OutcomeName(AdOutcome outcome);
    static std::optional<AdOutcome> ParseOutcome(std::string_view name);
};

}  // namespace Korvane::Ads
