#pragma once
// Builder of the "Preload" scene (the start-up sequence behind its loading screen), and the
// start-up settings the game ships with, shared by a run that opens "Main" straight away.
namespace engine {
class Scene;
}
namespace Korvane {
class SdkAutoInitializer;
}

namespace holdout {

// A headless run starts quickly: the loading bar and the wait after the load are short.
void SetQuickStart(bool quick);
void ConfigureStartup(Korvane::SdkAutoInitializer& startup);
void BuildPreloadScene(engine::Scene& scene);

}  // namespace holdout
