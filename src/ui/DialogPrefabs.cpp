/*
 * Builds the settings, rating and consent dialogs in code and finds them by resource path. Find
 * pairs a path with its builder, Create instantiates the result, and Load picks the dialog
 * component from the new root. Each builder adds its dialog component first, has Frame make the
 * common canvas, backdrop and panel, then places its own controls and stores them in the dialog's
 * fields. Object names matter here, since the console reports controls by path and looks up the
 * title by name.
 */
#include "ui/DialogPrefabs.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Toggle.h"
#include "kit/InterfaceKit.h"
#include "ui/BackObj.h"
#include "ui/ConsentDialog.h"
#include "ui/PathTemplates.h"
#include "ui/RateGameDialog.h"
#include "ui/SettingsDialog.h"

using engine::Color;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

namespace Korvane {
namespace {

constexpr Color PANEL = Color(0.1f, 0.12f, 0.16f, 0.96f);
constexpr Color SHADE = Color(0.0f, 0.0f, 0.0f, 0.6f);
constexpr Color ORANGE = Color::Hex(0xFF8A00);
constexpr Color GREEN = Color::Hex(0x2EB85C);
constexpr Color GREY = Color(0.4f, 0.4f, 0.45f, 1.0f);

// The dialogs' buttons read at 30 unless told.
Kit::ButtonStyle Look(Color color, int size = 30) { return Kit::Look(color, size); }

// The canvas, the backdrop that takes every tap outside the panel, the panel and its title.
engine::Transform& Frame(engine::GameObject& root, BaseDialog& dialog, const char* title, glm::vec2 size) {
    // The shared order puts the dialogs above the HUD, whichever builder is running.
    engine::Canvas* canvas = Kit::SetUpScreenCanvas(root, DialogPrefabs::SORTING_ORDER);
    // The last argument makes the backdrop take taps, so they do not reach what lies behind the
    // dialog.
    engine::Image* shade = Kit::MakePanel("Shade", canvas->GetTransform(), Box::Fill(), SHADE, true);
    shade->SetSprite("");
    engine::Image* panel = Kit::MakePanel("Panel", root.GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, size), PANEL);
    // The title is 40 narrower than its panel: 400 wide in the 440 settings panel. Keep the name
    // "Title", which the `panel` command searches for.
    Kit::MakeLabel("Title", panel->GetTransform(), Box::At({0.5f, 1}, {0, -50}, {size.x - 40, 70}), title, Kit::Label(44));
    dialog.canvas = canvas;
    // The dialog needs its panel recorded here; `panel` reads the title through mainPanel and
    // reports null without it.
    dialog.mainPanel = &panel->GetTransform();
    root.AddComponent<BackObj>();  // the back key closes it while it is on top
    return panel->GetTransform();
}

// What MakeSwitch hands back: the control and its two state pictures, for the builder to copy into
// the dialog. The pointers are plain and belong to the built objects.
struct Switch {
    engine::Toggle* toggle = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
};

Switch MakeSwitch(const char* name, engine::Transform& parent, float y) {
    engine::GameObject* row = Kit::MakeElement(name, parent, Box::At({0.5f, 0.5f}, {0, y}, {380, 70}));
    Kit::LabelStyle left = Kit::Label(30);
    left.alignment = engine::TextAnchor::MiddleLeft;
    // The element name doubles as the visible text, so renaming a switch also changes its path.
    Kit::MakeLabel("Label", row->GetTransform(), Box::At({0, 0.5f}, {110, 0}, {220, 50}), name, left);
    engine::Image* back = Kit::MakeImage("Switch", row->GetTransform(), Box::At({1, 0.5f}, {-70, 0}, {110, 50}),
                                         "round_switch", Color(0.3f, 0.3f, 0.3f, 1));
    // The toggle sits on this image, so the image has to receive taps for the switch to work.
    back->raycastTarget = true;
    Switch s;
    s.toggle = back->GetGameObject().AddComponent<engine::Toggle>();
    engine::Image* on = Kit::MakeImage("On", back->GetTransform(), Box::Fill(4), "round_on", GREEN);
    // Both pictures are built over the same area, and nothing here hides either; the dialog gets
    // both objects in order to show the state.
    engine::Image* off = Kit::MakeImage("Off", back->GetTransform(), Box::Fill(4), "round_off", GREY);
    Kit::MakeLabel("Text", on->GetTransform(), Box::Fill(), "ON", Kit::Label(22));
    Kit::MakeLabel("Text", off->GetTransform(), Box::Fill(), "OFF", Kit::Label(22));
    s.on = &on->GetGameObject();
    s.off = &off->GetGameObject();
    return s;
}

void BuildSettings(engine::GameObject& root) {
    // Added before Frame, which writes the canvas and panel into it.
    auto* dialog = root.AddComponent<SettingsDialog>();
    engine::Transform& body = Frame(root, *dialog, "Settings", {440, 420});
    const Switch sound = MakeSwitch("Sound", body, 40);
    const Switch vibration = MakeSwitch("Vibration", body, -50);
    dialog->soundToggle = sound.toggle;
    dialog->soundToggleOnGraphic = sound.on;
    dialog->soundToggleOffGraphic = sound.off;
    dialog->vibrationToggle = vibration.toggle;
    dialog->vibrationToggleOnGraphic = vibration.on;
    dialog->vibrationToggleOffGraphic = vibration.off;
    Kit::ButtonParts close = Kit::MakeButton("Close", body, Box::At({0.5f, 0}, {0, 60}, {200, 70}), "Close", Look(ORANGE));
    // The handler captures a Ref instead of the raw pointer and tests it on each press, so it does
    // nothing once the Ref no longer yields a dialog.
    engine::Ref<SettingsDialog> self(dialog);
    close.button->onClick.AddPersistentListener([self] {
        if (SettingsDialog* d = self.Get()) d->Hide();
    });
}

void BuildRateGame(engine::GameObject& root) {
    constexpr int STARS = 5;
    auto* dialog = root.AddComponent<RateGameDialog>();
    engine::Transform& body = Frame(root, *dialog, "Enjoying Holdout?", {480, 440});
    Kit::MakeLabel("Text", body, Box::At({0.5f, 1}, {0, -120}, {420, 60}), "Tap a star to rate the game.", Kit::Label(26));
    dialog->yellowStar = "icon_star";
    dialog->grayStar = "icon_star_gray";
    for (int i = 0; i < STARS; ++i) {
        // Five stars centred on the panel: x runs -160, -80, 0, 80, 160. With a width of 70 and a
        // step of 80, neighbours are 10 apart. Changing STARS alone would put the row off centre.
        const float x = -160.0f + 80.0f * static_cast<float>(i);
        Kit::ButtonStyle style = Look(Color::White());
        // Every star starts with the yellow picture; the dialog holds both sprite names for
        // changing it.
        style.sprite = dialog->yellowStar;
        Kit::ButtonParts star = Kit::MakeButton("Star" + std::to_string(i + 1), body,
                                                Box::At({0.5f, 0.5f}, {x, 10}, {70, 70}), "", style);
        // Added from left to right, so index 0 is "Star1". No press handler is attached here,
        // unlike for the two buttons below.
        dialog->starButton.emplace_back(star.button);
    }
    // Centres at 110 and -110 with a width of 190 leave a gap of 30 between the two buttons.
    Kit::ButtonParts rate = Kit::MakeButton("Rate", body, Box::At({0.5f, 0}, {110, 60}, {190, 70}), "Rate", Look(GREEN));
    Kit::ButtonParts later = Kit::MakeButton("Later", body, Box::At({0.5f, 0}, {-110, 60}, {190, 70}), "Later", Look(GREY));
    engine::Ref<RateGameDialog> self(dialog);
    rate.button->onClick.AddPersistentListener([self] {
        if (RateGameDialog* d = self.Get()) d->OnClickRate();
    });
    later.button->onClick.AddPersistentListener([self] {
        if (RateGameDialog* d = self.Get()) d->OnClickMaybeLater();
    });
}

void BuildConsent(engine::GameObject& root) {
    auto* dialog = root.AddComponent<ConsentDialog>();
    engine::Transform& body = Frame(root, *dialog, "Your privacy", {480, 500});
    Kit::MakeLabel("Text", body, Box::At({0.5f, 1}, {0, -150}, {420, 130}),
                   "We use your data to show ads that suit you. Do you agree?", Kit::Label(26));
    Kit::ButtonParts policy = Kit::MakeButton("PrivacyPolicy", body, Box::At({0.5f, 0.5f}, {0, -30}, {300, 60}),
                                              "Privacy policy", Look(Color(0.25f, 0.27f, 0.32f, 1), 26));
    Kit::ButtonParts yes = Kit::MakeButton("Yes", body, Box::At({0.5f, 0}, {110, 60}, {190, 70}), "Yes", Look(GREEN));
    Kit::ButtonParts no = Kit::MakeButton("No", body, Box::At({0.5f, 0}, {-110, 60}, {190, 70}), "No", Look(GREY));
    // Only the references are set here; ConsentDialog::Start attaches the handlers, so adding them
    // here too would answer twice.
    dialog->buttonYes = yes.button;
    dialog->buttonNo = no.button;
    dialog->buttonPrivacyPolicy = policy.button;
    // Must come after Frame, which adds the BackObj; before it the lookup would find none.
    root.GetComponent<BackObj>()->allowBack = false;  // it wants an answer: the back key is held
}

}  // namespace

engine::Prefab DialogPrefabs::Find(std::string_view path) {
    // Joins a name and a builder without creating anything; Create does that by instantiating the
    // prefab.
    auto named = [](const char* name, void (*build)(engine::GameObject&)) { return engine::Prefab{name, build}; };
    if (path == PathTemplates::SETTING_DIALOG) return named("SettingDialog", BuildSettings);
    if (path == PathTemplates::RATE_GAME_DIALOG) return named("RateGameDialog", BuildRateGame);
    if (path == PathTemplates::CONSENT_DIALOG) return named("ConsentDialog", BuildConsent);
    engine::Log::Error("No dialog template at '" + std::string(path) + "'.");
    return {};
}

engine::GameObject* DialogPrefabs::Create(std::string_view path) {
    const engine::Prefab prefab = Find(path);
    // An unknown path gives an empty prefab and so nullptr, which Load passes on to the dialogs'
    // Setup methods.
    return prefab ? engine::Instantiate(prefab) : nullptr;
}

}  // namespace Korvane
