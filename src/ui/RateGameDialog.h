#pragma once
// The rating prompt: five stars (all yellow when shown, so rating untouched counts as a top
// rating) and two buttons. Rate with the fourth or fifth star opens the store page and never
// prompts again; a lower rating or "later" only closes it. The game is paused while it shows.
// Once the player has rated, Show shows nothing and logs "=== CanShowRate: false ===".
// No bus events.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BaseDialog.h"

namespace Korvane {

class RateGameDialog : public BaseDialog {
public:
    static constexpr const char* STORE_PREFIX = "market://details?id=";

    static inline engine::Ref<RateGameDialog> instance;
    std::vector<engine::Ref<engine::Button>> obsList;  // the star buttons wired to their index
    bool canRateStore = true;
    std::vector<engine::Ref<engine::Button>> starButton;
    std::string yellowStar;
    std::string grayStar;

    // The single instance, loaded on first use and left hidden.
    static RateGameDialog* Setup();

    static bool CanShowRate();
    static void SetCanShowRate(bool value);
    void OnClickRate();
    void OnClickMaybeLater();
    void UpdateView(int starIndex);
    void OnCheckStarNumber(int starIndex);

    void Start() override;
    void OnStart() override;
    void Show() override;

private:
    void OnStar(int starIndex);
};

}  // namespace Korvane
