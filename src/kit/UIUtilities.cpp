#include "kit/UIUtilities.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "services/EngineScoped.h"

namespace Tamsk {
namespace {

// The shake running on each element. A second refusal while one shakes finishes the first
// (back at its rest position) before starting: a shake begun mid-jolt would take the
// jolt's offset for the rest position and leave the button off its place.
struct RunningShake {
    engine::Ref<engine::Transform> target;
    engine::Tween tween;
};
std::vector<RunningShake>& Shakes() {
    static EngineScoped<std::vector<RunningShake>> shakes;
    return shakes.Get();
}

}  // namespace

bool UIUtilities::IsEnoughGold(int amount) { return PlayerSave::Gold() >= amount; }

bool UIUtilities::IsEnoughDiamond(int amount) { return PlayerSave::Diamond() >= amount; }

void UIUtilities::InteractableResponse(engine::Transform& trans) {
    engine::Sequence pulse = engine::NewSequence();
    pulse.Append(engine::DoScale(trans, glm::vec3(ACCEPT_SCALE), ACCEPT_HALF_SECONDS).SetEase(engine::Ease::OutQuad))
        .Append(engine::DoScale(trans, glm::vec3(1.0f), ACCEPT_HALF_SECONDS).SetEase(engine::Ease::InSine));
    pulse.SetTarget(&trans);
}

void UIUtilities::NotInteractableResponse(engine::Transform& trans) {
    std::vector<RunningShake>& shakes = Shakes();
    std::erase_if(shakes, [](const RunningShake& s) { return !s.target || !s.tween.IsActive(); });
    for (RunningShake& s : shakes) {
        if (s.target.Get() != &trans) continue;
        s.tween.Complete();
        break;
    }
    std::erase_if(shakes, [](const RunningShake& s) { return !s.tween.IsActive(); });
    engine::Tween shake = engine::DoShakePosition(trans, REFUSE_SECONDS, glm::vec3(REFUSE_STRENGTH, 0.0f, 0.0f),
                                                  REFUSE_VIBRATO, 0.0f, true)
                              .SetUpdate(true);
    shakes.push_back({engine::Ref<engine::Transform>(&trans), shake});
}

bool UIUtilities::InteractableBtnResponse(engine::Transform& ui, int amount) {
    if (!IsEnoughGold(amount)) {
        NotInteractableResponse(ui);
        return false;
    }
    InteractableResponse(ui);
    return true;
}

bool UIUtilities::InteractableBtnDiamondResponse(engine::Transform& ui, int amount) {
    if (!IsEnoughDiamond(amount)) {
        NotInteractableResponse(ui);
        return false;
    }
    InteractableResponse(ui);
    return true;
}

void UIUtilities::AskVideo(engine::Transform& ui, bool ads, std::function<void()> action,
                           const std::string& placement) {
    // No video to offer: refuse at once; the facade still hears the request and shows its
    // not-available notice.
    if (!ads) NotInteractableResponse(ui);
    Korvane::Ads::Advertisements* facade = Korvane::Ads::Advertisements::Instance();
    if (!facade) return;  // gone on quit
    const engine::Ref<engine::Transform> button(&ui);
    facade->ShowRewardedVideo(
        [button, action = std::move(action)](bool rewarded) {
            engine::Transform* t = button.Get();
            if (!rewarded) {
                if (t) NotInteractableResponse(*t);
                return;
            }
            // The reward is granted even when the button went meanwhile.
            if (t) InteractableResponse(*t);
            if (action) action();
        },
        placement);
}

void UIUtilities::InteractableBtnResponse(engine::Transform& ui, int amount, int next, int max, bool ads,
                                          std::function<void()> action, const std::string& placement) {
    if (next == max) {
        NotInteractableResponse(ui);
        return;
    }
    if (IsEnoughGold(amount)) {
        InteractableResponse(ui);
        {
            // The price and what it buys land in one commit: a process killed between two
            // writes would keep the gold spent and lose the level bought.
            engine::Prefs::Transaction purchase;
            PlayerSave::SetGold(PlayerSave::Gold() - amount);
            if (action) action();
        }
        AnalyticsManager::LogEventGoldSpend(amount, "upgrade", placement);
        return;
    }
    if (PlayerSave::CurrentGameLevel() + 1 > VIDEO_FALLBACK_AFTER_LEVEL) {
        AskVideo(ui, ads, std::move(action), placement);
        return;
    }
    NotInteractableResponse(ui);
}

void UIUtilities::InteractableBtnDiamondResponse(engine::Transform& ui, int amount, bool ads,
                                                 std::function<void()> action, const std::string& placement) {
    if (IsEnoughDiamond(amount)) {
        InteractableResponse(ui);
        engine::Prefs::Transaction purchase;  // as for gold: the price and what it buys together
        PlayerSave::SetDiamond(PlayerSave::Diamond() - amount);
        if (action) action();
        return;
    }
    if (!Utilities::IsPassBasicTutorial()) {
        NotInteractableResponse(ui);
        return;
    }
    AskVideo(ui, ads, std::move(action), placement);
}

void UIUtilities::EnoughGoldTextResponse(int amount, engine::Text& text) {
    text.SetText(std::to_string(amount));
    text.SetColor(IsEnoughGold(amount) ? engine::Color::White() : engine::Color::Red());
}

void UIUtilities::EnoughDiamondTextResponse(int amount, engine::Text& text) {
    text.SetText(std::to_string(amount));
    text.SetColor(IsEnoughDiamond(amount) ? engine::Color::White() : engine::Color::Red());
}

void UIUtilities::Fade(engine::Graphic& graphic, float alpha) { graphic.SetColor(graphic.GetColor().WithAlpha(alpha)); }

}  // namespace Tamsk
