#pragma once
// The ad network the adapters talk to in place of an SDK: each format loads after its set
// latency and fills at its set rate (a steady share, no dice, so runs repeat), a shown ad is
// a full-screen overlay with a countdown and a close button that runs for its duration and
// then completes by itself (headless too), and the script of content/ads.json or the console
// decides what the next ads do. Closing early earns no reward. Persistent; real time; no bus
// events. Answers come back through the listener an adapter sets for its formats.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/korvane/Singleton.h"
#include "services/AdNetworkSettings.h"

namespace Korvane::Ads {

class LocalAdNetwork : public Korvane::Singleton<LocalAdNetwork> {
public:
    static constexpr int ERROR_NO_FILL = 509;
    static constexpr int ERROR_NOT_READY = 520;
    // Children of the overlay template the network drives.
    static constexpr const char* OVERLAY_TITLE = "AdTitle";
    static constexpr const char* OVERLAY_COUNTDOWN = "AdCountdown";
    static constexpr const char* OVERLAY_CLOSE = "AdClose";

    struct Impression {
        std::string adSource;
        std::string auctionId;
        std::string placement;
        std::string countryCode;
        std::string adFormat;
        double revenue = 0.0;
    };
    struct Listener {
        std::function<void()> onLoaded;
        std::function<void(int code, const std::string& description)> onLoadFailed;
        std::function<void()> onShown;
        std::function<void(int code, const std::string& description)> onShowFailed;
        std::function<void()> onRewarded;
        std::function<void()> onClosed;
        std::function<void(const Impression&)> onImpression;
    };

    // The SDK start: `done` runs on the next frame.
    void Init(const std::string& appKey, std::function<void()> done);
    bool IsInitialized() const { return initialized; }
    void SetListener(AdFormat format, Listener listener);

    // Asks for an ad; nothing happens while one is loading or held.
    void Load(AdFormat format);
    bool IsReady(AdFormat format) const { return state[Index(format)].ready; }
    bool IsLoading(AdFormat format) const { return state[Index(format)].loadLeft >= 0.0f; }
    // Shows the held ad of a full-screen format; false when none is held or one is on screen.
    bool Show(AdFormat format, const std::string& placement);
    // The close button: ends the ad on screen before its time.
    void CloseShown();
    bool IsShowing() const { return showing; }
    AdFormat ShowingFormat() const { return showingFormat; }
    float Remaining() const { return showing ? remaining : 0.0f; }
    int ShownCount(AdFormat format) const { return state[Index(format)].shown; }

    // The banner shows while one is held and it is not hidden; Destroy drops the held one.
    void SetBannerHidden(bool hidden);
    void DestroyBanner();
    bool BannerVisible() const;

    // The next ads of a format: "fail" drops a held ad and fails the next load; "complete"
    // and "close" decide how the next shown ad ends.
    void Script(AdFormat format, AdOutcome outcome);
    const std::deque<AdOutcome>& Scripted(AdFormat format) const { return state[Index(format)].script; }

    const AdNetworkSettings& Settings() const { return settings; }

    // The settings and templates every network of this engine boot starts from.
    static void SetDefaultSettings(const AdNetworkSettings& value);
    static const AdNetworkSettings& DefaultSettings();
    static void SetOverlayTemplate(engine::Prefab prefab);
    static void SetBannerTemplate(engine::Prefab prefab);

    void Update() override;

protected:
    void Awake() override;

private:
    struct FormatState {
        float loadLeft = -1.0f;  // < 0: not loading
        float fillCredit = 0.0f;
        bool ready = false;
        int shown = 0;
        std::deque<AdOutcome> script;
        Listener listener;
    };
    static size_t Index(AdFormat format) { return static_cast<size_t>(format); }

    void FinishLoad(AdFormat format);
    void EndShown(bool completed);
    void ShowOverlay(const std::string& placement);
    void ShowCountdown();
    void RefreshBanner();
    void ReportImpression(AdFormat format, const std::string& placement);

    AdNetworkSettings settings;
    std::array<FormatState, AD_FORMAT_COUNT> state;
    bool initialized = false;
    std::function<void()> initDone;
    bool showing = false;
    AdFormat showingFormat = AdFormat::Rewarded;
    AdOutcome showingOutcome = AdOutcome::Complete;
    float remaining = 0.0f;
    float duration = 0.0f;
    int shownSeconds = -1;
    bool bannerHidden = false;
    bool bannerOnScreen = false;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> banner;
};

}  // namespace Korvane::Ads
