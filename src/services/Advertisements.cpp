/*
 * Routes ad requests to one selected adapter and logs what came of them. Initialize chooses the
 * adapter from typeAdvertiser and passes it the settings, so it has to run before the show calls;
 * while none is selected they take their no-adapter path. Rewarded and interstitial requests are
 * first noted and counted, then pass the ads switch, and then reach the adapter, whose answer goes
 * to AnalyticsManager and back to the caller.
 */
#include "services/Advertisements.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/TypeName.h"
#include "services/AdsNotAvailable.h"
#include "services/AnalyticsManager.h"
#include "services/EngineScoped.h"
#include "services/MediationAdsAdapter.h"
#include "services/RemoteConfigManager.h"
#include "services/SdkAutoInitializer.h"

namespace Korvane::Ads {
namespace {

std::function<bool()>& AdsEnabledHook() {
    static EngineScoped<std::function<bool()>> hook;
    return hook.Get();
}

// The adapter's type name, unqualified, as the log lines name it.
std::string TypeNameOf(const ICustomAds& adapter) {
    const char* mangled = typeid(adapter).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", the 2 being the length of the separator: "A::B::Name"
    // becomes "Name".
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace

std::string Advertisements::AdapterName() const {
    const ICustomAds* adapter = selectedAdvertiser.Get();
    return adapter ? TypeNameOf(*adapter) : std::string();
}

void Advertisements::SetAdsEnabledHook(std::function<bool()> hook) { AdsEnabledHook() = std::move(hook); }

// A hook's answer is final. Setting an empty function removes the hook and brings the start-up
// settings back into force.
bool Advertisements::AdsEnabled() {
    const std::function<bool()>& hook = AdsEnabledHook();
    if (hook) return hook();
    // The start-up settings decide; a run without a start-up (a bare facade) counts ads as on.
    return !SdkAutoInitializer::IsExist() || SdkAutoInitializer::Instance()->enableAds;
}

void Advertisements::Initialize() {
    engine::Log::Message("Initialize " + std::string(engine::TypeName<Advertisements>()));
    if (initialized) return;
    ContinueInitialization();
}

void Advertisements::ContinueInitialization() {
    switch (typeAdvertiser) {
        case SupportedAdvertisers::MediationPartner:
        case SupportedAdvertisers::Mediation: {
            // An adapter component already on this object is reused, so a second one is never
            // added beside it.
            MediationAdsAdapter* adapter = GetGameObject().GetComponent<MediationAdsAdapter>();
            if (!adapter) adapter = GetGameObject().AddComponent<MediationAdsAdapter>();
            advertiser = Advertiser{};
            // The first entry marked Mediation supplies the settings, also when typeAdvertiser is
            // MediationPartner. If there is none, the adapter starts with default settings.
            for (const Advertiser& a : advertisers) {
                if (a.advertiser != SupportedAdvertisers::Mediation) continue;
                advertiser.advertiserSettings = a.advertiserSettings;
                break;
            }
            advertiser.advertiserScript = adapter;
            advertiser.advertiser = SupportedAdvertisers::Mediation;
            break;
        }
        // Leaves no adapter selected and, unlike the default case, logs no warning.
        case SupportedAdvertisers::AppOpenNetwork: advertiser = Advertiser{}; break;
        default:
            engine::Log::Warning("Advertisements: advertiser type " + std::to_string(static_cast<int>(typeAdvertiser)) +
                                 " is not supported.");
            advertiser = Advertiser{};
            break;
    }
    selectedAdvertiser = advertiser.advertiserScript;
    if (ICustomAds* adapter = selectedAdvertiser.Get())
        adapter->InitializeAds(advertiser.advertiserSettings, isTestAds, enableDebugger, enableConsentFlow);
    // Set even when no adapter was chosen, so a later Initialize logs its line and returns without
    // trying again.
    initialized = true;
}

void Advertisements::ContinueConsentFlow() {
    if (ICustomAds* adapter = selectedAdvertiser.Get()) adapter->ContinueConsentFlow();
}

// Called ahead of every check, so refused requests are recorded too.
void Advertisements::NoteRequest(const char* kind, const std::string& placement) {
    lastRequestKind = kind;
    lastPlacement = placement;
}

bool Advertisements::ShowRewardedVideo(CompleteMethod completeMethod, const std::string& placement) {
    NoteRequest("rewarded", placement);
    ++rewardedRequests;
    if (!AdsEnabled()) {
        // With ads off the callback receives true although the method returns false, so a caller
        // must take the reward from the callback and not from the return value.
        if (completeMethod) completeMethod(true);
        return false;
    }
    ICustomAds* adapter = selectedAdvertiser.Get();
    if (!adapter) {
        if (AdsNotAvailable* notice = AdsNotAvailable::Instance()) notice->Show();
        return false;
    }
    engine::Log::Message("Rewarded video loaded from " + TypeNameOf(*adapter));
    // The callback is moved into the adapter, so it must not be called here after this line.
    const bool shown = adapter->ShowRewardVideo(std::move(completeMethod), placement);
    // A refused show is logged too, with 0; the second event is sent only for a video that was
    // shown.
    AnalyticsManager::LogEventShowReward(shown ? 1 : 0, placement);
    if (shown) AnalyticsManager::LogEventImpdauRewardPassed();
    return shown;
}

bool Advertisements::ShowInterstitial(InterstitialClosed interstitialClosed, const std::string& placement,
                                      bool autoDisableLoading, bool enableLoadingCanvas) {
    NoteRequest("interstitial", placement);
    ++interstitialRequests;
    // Runs the close action and returns false, so each early return below does both in one step.
    // It holds the callback by reference and is therefore of use only before the std::move further
    // down.
    const auto closeNow = [&interstitialClosed] {
        if (interstitialClosed) interstitialClosed();
        return false;
    };
    if (!AdsEnabled()) return closeNow();
    // The stored level counts from 0 and the remote start level is compared with the number plus
    // one. With a start level of 3, stored levels 0 and 1 close at once and stored level 2 goes on
    // to the adapter.
    if (PlayerSave::CurrentGameLevel() + 1 < RemoteConfigManager::interstitialStartLevel) return closeNow();
    ICustomAds* adapter = selectedAdvertiser.Get();
    if (!adapter) return closeNow();
    engine::Log::Message("Interstitial loaded from " + TypeNameOf(*adapter));
    const bool shown =
        adapter->ShowInterstitial(std::move(interstitialClosed), placement, autoDisableLoading, enableLoadingCanvas);
    AnalyticsManager::LogEventShowInterstitial(shown ? 1 : 0, placement);
    if (shown) AnalyticsManager::LogEventImpdauInterPassed();
    return shown;
}

// Asks the adapter alone; the ads switch plays no part in the answer.
bool Advertisements::IsRewardVideoAvailable() {
    ICustomAds* adapter = selectedAdvertiser.Get();
    return adapter && adapter->IsRewardVideoAvailable();
}

bool Advertisements::IsInterstitialAvailable() {
    ICustomAds* adapter = selectedAdvertiser.Get();
    return adapter && adapter->IsInterstitialAvailable();
}

void Advertisements::ShowBanner(BannerPosition position, BannerType bannerType) {
    if (!AdsEnabled()) return;
    // Cleared before the adapter is looked up, so the flag records the wish for a banner even when
    // none can be shown. With ads off it stays as it was.
    hideBanners = false;
    ICustomAds* adapter = selectedAdvertiser.Get();
    if (!adapter) {
        engine::Log::Error("No Banners Available");
        return;
    }
    engine::Log::Message("Banner loaded from " + TypeNameOf(*adapter));
    adapter->ShowBanner(position, bannerType, {});
}

// Does not ask whether ads are on, so a banner already up can be taken down after they are
// switched off.
void Advertisements::HideBanner() {
    engine::Log::Message("Hide Banners");
    hideBanners = true;
    if (ICustomAds* adapter = selectedAdvertiser.Get()) adapter->HideBanner();
}

}  // namespace Korvane::Ads
