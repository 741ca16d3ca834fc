#pragma once
// The start-up scene's screen: the title, "Loading...", the loading bar that the start-up
// sequence fills through its onLoadingProgress, and the chasing marker (UIPreload).
#include "engine/core/Scene.h"

namespace Korvane {
class SdkAutoInitializer;
}

class LoadingScreenPrefab {
public:
    static constexpr const char* TITLE_TEXT = "HOLDOUT";
    static constexpr const char* LOADING_TEXT = "Loading...";

    static void Build(engine::Scene& scene, Korvane::SdkAutoInitializer& startup);
};
