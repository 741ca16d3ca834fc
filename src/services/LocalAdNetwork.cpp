/*
 * Simulates an ad network on real time. Load starts a latency countdown, Update runs it down and
 * FinishLoad decides between fill and no fill; Show then runs a full-screen ad until its time ends
 * or it is closed, and EndShown reports the result. Banners skip Show and appear through
 * RefreshBanner as soon as one is loaded and not hidden. Each format has its own state and
 * listener, while a single showing flag allows one full-screen ad at a time.
 */
#include "services/LocalAdNetwork.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "services/EngineScoped.h"

namespace Korvane::Ads {
namespace {

struct Defaults {
    AdNetworkSettings settings;
    engine::Prefab overlay;
    engine::Prefab banner;
};

Defaults& TheDefaults() {
    static EngineScoped<Defaults> defaults;
    return defaults.Get();
}

// Rounding slack of the fill share: a rate of 1 always fills, 0.5 every second load.
constexpr float FILL_EPSILON = 1e-4f;

}  // namespace

void LocalAdNetwork::SetDefaultSettings(const AdNetworkSettings& value) { TheDefaults().settings = value; }
const AdNetworkSettings& LocalAdNetwork::DefaultSettings() { return TheDefaults().settings; }
void LocalAdNetwork::SetOverlayTemplate(engine::Prefab prefab) { TheDefaults().overlay = std::move(prefab); }
void LocalAdNetwork::SetBannerTemplate(engine::Prefab prefab) { TheDefaults().banner = std::move(prefab); }

void LocalAdNetwork::Awake() {
    Singleton::Awake();
    // Settings are taken once, here, so defaults set later do not reach this instance. The overlay
    // and banner templates are read from the defaults when first needed.
    settings = TheDefaults().settings;
    for (size_t i = 0; i < AD_FORMAT_COUNT; ++i)
        state[i].script.assign(settings.formats[i].script.begin(), settings.formats[i].script.end());
}

void LocalAdNetwork::Init(const std::string& appKey, std::function<void()> done) {
    engine::Log::Message("LocalAdNetwork: start with app key " + appKey);
    // The callback is held until the next Update, so the caller is never called back from inside
    // Init.
    initDone = std::move(done);
}

void LocalAdNetwork::SetListener(AdFormat format, Listener listener) { state[Index(format)].listener = std::move(listener); }

void LocalAdNetwork::Load(AdFormat format) {
    FormatState& s = state[Index(format)];
    // A negative loadLeft means no load is running. Zero counts as running, so a latency of 0
    // still finishes in Update and not inside this call.
    if (s.ready || s.loadLeft >= 0.0f) return;
    s.loadLeft = settings.Of(format).loadLatency;
}

void LocalAdNetwork::FinishLoad(AdFormat format) {
    FormatState& s = state[Index(format)];
    // Cleared before the listener runs, so that onLoadFailed can call Load again at once.
    s.loadLeft = -1.0f;
    bool filled = false;
    // Loads consume only a Fail at the front of the script; another outcome there stays queued for
    // Show. A scripted failure leaves the fill credit untouched.
    if (!s.script.empty() && s.script.front() == AdOutcome::Fail) {
        s.script.pop_front();
    } else {
        // Credit adds up over loads, which makes fills predictable instead of random. From 0 at a
        // rate of 0.4, three loads reach 0.4, 0.8 and 1.2: the third fills and 0.2 carries over.
        s.fillCredit += settings.Of(format).fillRate;
        filled = s.fillCredit >= 1.0f - FILL_EPSILON;
        if (filled) s.fillCredit -= 1.0f;
    }
    if (!filled) {
        if (s.listener.onLoadFailed) s.listener.onLoadFailed(ERROR_NO_FILL, "No fill");
        return;
    }
    s.ready = true;
    // The banner goes on screen here, so its impression is reported before onLoaded.
    if (format == AdFormat::Banner) RefreshBanner();
    if (s.listener.onLoaded) s.listener.onLoaded();
}

bool LocalAdNetwork::Show(AdFormat format, const std::string& placement) {
    FormatState& s = state[Index(format)];
    if (format == AdFormat::Banner || !s.ready || showing) {
        if (s.listener.onShowFailed) s.listener.onShowFailed(ERROR_NOT_READY, "No ad ready to show");
        return false;
    }
    s.ready = false;
    // Counted before ReportImpression, which ends the auction id with this number: the third ad
    // shown gets "-3".
    ++s.shown;
    showingOutcome = AdOutcome::Complete;
    // A Fail at the front is left for the next load, and this ad runs to completion.
    if (!s.script.empty() && s.script.front() != AdOutcome::Fail) {
        showingOutcome = s.script.front();
        s.script.pop_front();
    }
    showing = true;
    showingFormat = format;
    duration = settings.Of(format).duration;
    remaining = duration;
    ShowOverlay(placement);
    if (s.listener.onShown) s.listener.onShown();
    ReportImpression(format, placement);
    return true;
}

void LocalAdNetwork::ReportImpression(AdFormat format, const std::string& placement) {
    const FormatState& s = state[Index(format)];
    if (!s.listener.onImpression) return;
    Impression impression;
    impression.adSource = settings.network;
    impression.auctionId = std::string("local-") + AdNetworkSettings::FormatName(format) + "-" + std::to_string(s.shown);
    impression.placement = placement;
    impression.countryCode = settings.countryCode;
    impression.adFormat = AdNetworkSettings::FormatName(format);
    impression.revenue = settings.Of(format).revenue;
    s.listener.onImpression(impression);
}

void LocalAdNetwork::ShowOverlay(const std::string& placement) {
    if (!overlay) {
        const engine::Prefab& prefab = TheDefaults().overlay;
        if (!prefab) return;  // tests without an interface: the ad still runs its time
        engine::GameObject* made = engine::Instantiate(prefab, &GetTransform());
        if (!made) return;
        overlay = made;
        engine::Transform& root = made->GetTransform();
        if (engine::Transform* t = root.Find(OVERLAY_COUNTDOWN)) countdown = t->GetGameObject().GetComponent<engine::Text>();
        if (engine::Transform* t = root.Find(OVERLAY_TITLE)) title = t->GetGameObject().GetComponent<engine::Text>();
        if (engine::Transform* t = root.Find(OVERLAY_CLOSE))
            if (auto* close = t->GetGameObject().GetComponent<engine::Button>())
                close->onClick.AddListener(engine::Event<>::Listener::Bind(this, &LocalAdNetwork::CloseShown));
    }
    if (engine::Text* t = title.Get())
        t->SetText(std::string(showingFormat == AdFormat::Rewarded ? "Rewarded video" : "Advertisement") + " - " +
                   placement);
    // No real countdown is -1, so the text is written again even if the last ad stopped on the
    // same number.
    shownSeconds = -1;
    ShowCountdown();
    overlay->SetActive(true);
}

void LocalAdNetwork::ShowCountdown() {
    // Rounded up, so 2.1 s left reads 3 and 0 appears only when the time is over.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    if (engine::Text* t = countdown.Get()) t->SetText(std::to_string(seconds));
}

void LocalAdNetwork::CloseShown() {
    if (showing) EndShown(false);
}

void LocalAdNetwork::EndShown(bool completed) {
    // Cleared before the callbacks, so a listener can show another ad from them.
    showing = false;
    if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
    const Listener& l = state[Index(showingFormat)].listener;
    // The reward comes before the close, and only for a rewarded ad that ran its full time;
    // closing early gives none.
    if (completed && showingFormat == AdFormat::Rewarded && l.onRewarded) l.onRewarded();
    if (l.onClosed) l.onClosed();
}

void LocalAdNetwork::SetBannerHidden(bool hidden) {
    bannerHidden = hidden;
    RefreshBanner();
}

void LocalAdNetwork::DestroyBanner() {
    state[Index(AdFormat::Banner)].ready = false;
    RefreshBanner();
}

bool LocalAdNetwork::BannerVisible() const { return state[Index(AdFormat::Banner)].ready && !bannerHidden; }

void LocalAdNetwork::RefreshBanner() {
    const bool visible = BannerVisible();
    // Only the change from off to on screen counts as an impression, so hiding a loaded banner and
    // showing it again reports a second one.
    if (visible && !bannerOnScreen) {
        if (!banner && TheDefaults().banner) banner = engine::Instantiate(TheDefaults().banner, &GetTransform());
        ++state[Index(AdFormat::Banner)].shown;
        ReportImpression(AdFormat::Banner, "Banner");
    }
    bannerOnScreen = visible;
    if (engine::GameObject* b = banner.Get()) b->SetActive(visible);
}

void LocalAdNetwork::Script(AdFormat format, AdOutcome outcome) {
    FormatState& s = state[Index(format)];
    s.script.push_back(outcome);
    // A failure meets the ad held now: it is dropped and the load that replaces it fails.
    if (outcome == AdOutcome::Fail && s.ready) {
        // Must be cleared first, because Load returns at once while an ad is held.
        s.ready = false;
        if (format == AdFormat::Banner) RefreshBanner();
        Load(format);
    }
}

void LocalAdNetwork::Update() {
    if (initDone) {
        initialized = true;
        // Moved out and cleared before the call, so an Init made inside the callback is kept for
        // the next Update.
        auto done = std::move(initDone);
        initDone = nullptr;
        done();
    }
    const float dt = engine::Time::UnscaledDeltaTime();
    for (size_t i = 0; i < AD_FORMAT_COUNT; ++i) {
        FormatState& s = state[i];
        if (s.loadLeft < 0.0f) continue;
        s.loadLeft -= dt;
        if (s.loadLeft <= 0.0f) FinishLoad(static_cast<AdFormat>(i));
    }
    // Checked after the loads, so an ad shown from a load callback already loses this frame's
    // time.
    if (!showing) return;
    remaining -= dt;
    // A scripted early close is the player tapping close halfway through.
    if (showingOutcome == AdOutcome::Close && remaining <= duration * 0.5f) {
        // With a duration of 5 s this is reached once 2.5 s or less remain.
        EndShown(false);
        return;
    }
    if (remaining <= 0.0f) {
        EndShown(true);
        return;
    }
    ShowCountdown();
}

}  // namespace Korvane::Ads
