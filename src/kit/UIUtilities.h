#pragma once
// The affordability and payment rules of the interface, with their feedback: an accept
// pulse (game time) on success, a refuse shake (real time) on every refusal. The plain
// checks never deduct; the purchase forms deduct through PlayerSave and run the action
// themselves, or fall back to a rewarded video (gold upgrades from the seventh level on,
// diamond purchases once the basic tutorial is passed), whose success runs the action
// without taking any currency. Nothing throws: a refusal is the shake.
// Raises GoldChange / DiamondChange through PlayerSave when it deducts.
#include <functional>
#include <string>

namespace engine {
class Graphic;
class Text;
class Transform;
}  // namespace engine

namespace Tamsk {

class UIUtilities {
public:
    static constexpr float ACCEPT_SCALE = 1.35f;
    static constexpr float ACCEPT_HALF_SECONDS = 0.15f;
    static constexpr float REFUSE_STRENGTH = 50.0f;
    static constexpr float REFUSE_SECONDS = 0.2f;
    static constexpr int REFUSE_VIBRATO = 50;
    // Gold upgrades fall back to a video from this level on (stored level + 1 > 6).
    static constexpr int VIDEO_FALLBACK_AFTER_LEVEL = 6;

    static bool IsMaxLevel(int cur, int max) { return cur == max; }
    static bool IsEnoughGold(int amount);
    static bool IsEnoughDiamond(int amount);

    // The accept pulse and the refuse shake.
    static void InteractableResponse(engine::Transform& trans);
    static void NotInteractableResponse(engine::Transform& trans);

    // Affordability with feedback; the caller deducts.
    static bool InteractableBtnResponse(engine::Transform& ui, int amount);
    static bool InteractableBtnDiamondResponse(engine::Transform& ui, int amount);

    // The gold purchase of an upgrade level (`next` of `max`), with the video fallback;
    // `ads` tells whether a rewarded video is available.
    static void InteractableBtnResponse(engine::Transform& ui, int amount, int next, int max, bool ads,
                                        std::function<void()> action, const std::string& placement);
    // The diamond purchase, with the video fallback.
    static void InteractableBtnDiamondResponse(engine::Transform& ui, int amount, bool ads,
                                               std::function<void()> action, const std::string& placement);

    // The price in plain decimal, red when the balance is short, white otherwise.
    static void EnoughGoldTextResponse(int amount, engine::Text& text);
    static void EnoughDiamondTextResponse(int amount, engine::Text& text);

    // Sets the colour's alpha, keeping red, green and blue.
    static void Fade(engine::Graphic& graphic, float alpha);

private:
    static void AskVideo(engine::Transform& ui, bool ads, std::function<void()> action, const std::string& placement);
};

}  // namespace Tamsk
