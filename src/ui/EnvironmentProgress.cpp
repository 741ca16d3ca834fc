/*
 * Shows progress between levels from the stored level and the map id. Pictures and world names are
 * set once in Start, while the level text and step bar are set there and again whenever
 * EndGameLevel arrives.
 */
#include "ui/EnvironmentProgress.h"

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "foundation/Observer.h"

void EnvironmentProgress::Start() {
    UpdateBar();
    const size_t id = static_cast<size_t>(Tamsk::Utilities::MapId());
    // A list too short for the id leaves that image as it was.
    if (id < environmentImg.size()) SetCurrentEnvironmentImage(environmentImg[id]);
    if (id + 1 < environmentImg.size()) SetNextEnvironmentImage(environmentImg[id + 1]);
    if (engine::Text* t = currEnvironmentName.Get()) t->SetText("WORLD " + std::to_string(id + 1));
    // With 3 environments, id 1 names the next one "WORLD 3" and id 2 leaves the text empty.
    if (engine::Text* t = nextEnvironmentName.Get())
        t->SetText(static_cast<int>(id) + 1 < ENVIRONMENT_COUNT ? "WORLD " + std::to_string(id + 2) : "");
    Observer::Instance().AddObserver(EventID::EndGameLevel,
                                     CallbackObserverVoid::Bind(this, &EnvironmentProgress::UpdateBar));
}

void EnvironmentProgress::UpdateBar() {
    const int current = PlayerSave::CurrentGameLevel();
    FillEnvironmentBar(current);
    if (engine::Text* t = level.Get()) t->SetText("LEVEL " + std::to_string(current + 1));
}

void EnvironmentProgress::FillEnvironmentBar(int n) {
    const int k = static_cast<int>(environmentBarSteps.size());
    if (k == 0) return;
    // Wraps n into 0 to k - 1, even when negative. With 5 steps, n = 7 gives m = 2: steps 0 and 1
    // are played, 2 is current, 3 and 4 are to come.
    const int m = ((n % k) + k) % k;
    for (int i = 0; i < k; ++i) {
        const size_t picture = i < m ? 0 : i == m ? 1 : 2;
        if (engine::Image* step = environmentBarSteps[static_cast<size_t>(i)].Get())
            step->SetSprite(environmentBarStepFillSprites[picture]);
    }
}

void EnvironmentProgress::SetCurrentEnvironmentImage(const std::string& picture) {
    if (engine::Image* img = currEnvironmentImg.Get()) img->SetSprite(picture);
}

void EnvironmentProgress::SetNextEnvironmentImage(const std::string& picture) {
    if (engine::Image* img = nextEnvironmentImg.Get()) img->SetSprite(picture);
}
