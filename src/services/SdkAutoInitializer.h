#pragma once
// The start-up sequence of the Preload scene: display settings, the connectivity watch that
// shows the no-internet overlay (every 2 s of real time, for the whole run), the loading
// bar (0 to 1 over timeLoading s of game time), then one after another, each awaited and
// each behind its switch: tracking consent, attribution, the background load of the game
// scene (activation held back), analytics with the remote configuration, app-open ads, ad
// mediation; then the load's held-back point plus 2 s, an app-open ad when one is ready, the
// bottom banner, and the game scene activates.
// A run that opens the game scene straight away starts the same services at once
// (StartServicesAtOnce) and skips the sequence.
// Persistent (kept across scene loads). No bus events.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/korvane/Singleton.h"
#include "services/SceneName.h"

namespace Korvane {

class SdkAutoInitializer : public Korvane::Singleton<SdkAutoInitializer> {
public:
    static constexpr float INTERNET_CHECK_PERIOD = 2.0f;
    static constexpr float LOAD_HELD_POINT = 0.9f;
    static constexpr int TARGET_FPS = 60;

    bool enableAppTrackingTransparency = true;
    bool enableAppOpenAd = false;
    bool enableAds = false;
    bool enableAnalyticsService = false;
    bool enableNotification = false;
    bool enableInAppReview = false;
    bool enableSecondAnalyticsService = false;
    bool enableDebugLog = true;
    std::string packageName;
    std::string appleAppId;
    std::string policyLink;
    SceneName sceneNameToLoad = SceneName::Main;
    float timeLoading = 8.0f;
    engine::Event<float> onLoadingProgress;
    engine::Tween progressTween;
    // The wait after the load's held-back point (game seconds).
    float showAoaWait = 2.0f;

    // The services of the sequence, each behind its switch, without waiting for any; for a
    // run that opens the game scene itself. The sequence then does not run.
    void StartServicesAtOnce();

    // For the console and tests: the steps passed so far, in order ("ATT", "Attribution",
    // "LoadSceneAsync", "Analytics", "AOA", "Ads", "LoadSceneAsync Done", "Show AOA", "Activate").
    const std::vector<std::string>& StepsDone() const { return stepsDone; }
    float LoadingProgress() const { return progress; }
    bool LoadingDone() const { return barDone; }
    float SceneLoadProgress() const { return load ? load->Progress() : 0.0f; }
    bool Running() const { return running; }
    bool Finished() const { return finished; }
    bool ShowedAppOpenAd() const { return showedAppOpenAd; }

    void Start() override;
    void Update() override;

private:
    engine::Routine Sequence();
    void StartProgressBar();
    void ConfigureAds();
    void Finish();
    void Done(const char* step);

    std::shared_ptr<engine::AsyncOperation> load;
    std::vector<std::string> stepsDone;
    float progress = 0.0f;
    float untilInternetCheck = 0.0f;
    bool barDone = false;
    bool sequenceTaken = false;
    bool running = false;
    bool finished = false;
    bool showedAppOpenAd = false;
};

}  // namespace Korvane
