/*
 * Builds the whole HUD in code on one screen canvas and ties its parts together by reference. The
 * helpers make the repeated shapes (counters, switches, modal panels), and Build places them from
 * the back to the front, since later elements lie over earlier ones. Panels are created hidden,
 * and the components that open them sit on buttons outside them. The UIManager is added at the
 * end, when the parts it is given exist, and is returned together with the joystick.
 */
#include "ui/HudPrefab.h"

#include <string>

#include "base/GoldTextCount.h"
#include "base/DiamondTextCount.h"
#include "base/Locker.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "kit/InterfaceKit.h"
#include "kit/PopScale.h"
#include "kit/UITextPopupPrefab.h"
#include "ui/BackObj.h"
#include "ui/BaseDialog.h"
#include "ui/CurrencyPopups.h"
#include "ui/EnvironmentProgress.h"
#include "ui/GameOverPanel.h"
#include "ui/InventoryPrefab.h"
#include "ui/OffersPrefab.h"
#include "ui/PlayButton.h"
#include "ui/ProgressBar.h"
#include "ui/RebuildAllBarrier.h"
#include "ui/UIAdsManager.h"
#include "ui/UIInventory.h"
#include "ui/UIMainMenu.h"
#include "ui/UIManager.h"
#include "ui/UISettings.h"
#include "ui/UISettingsToggle.h"
#include "ui/UIStatic.h"

using engine::Color;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

namespace {

constexpr int HUD_SORTING = 10;
constexpr int MODAL_SORTING = HUD_SORTING + 1;  // the last shown of the modal panels on top

constexpr Color ORANGE = Color::Hex(0xFF8A00);
constexpr Color BOSS_RED = Color::Hex(0xE0342B);
constexpr Color WORLD_GREEN = Color::Hex(0x2EB85C);
constexpr Color PANEL = Color(0.1f, 0.12f, 0.16f, 0.92f);
constexpr Color DIM = Color(0.0f, 0.0f, 0.0f, 0.55f);
constexpr Color GOLD = Color::Hex(0xFFD23F);
constexpr Color GEM = Color::Hex(0x5AC8FA);

// Gathers the choices the HUD's buttons differ in. `pop` asks for a PopScale, which Build later
// hands to the UIManager for the settings, play and rebuild buttons.
Kit::ButtonStyle ButtonLook(Color color, int size, const std::string& icon = {}, bool pop = false) {
    Kit::ButtonStyle s;
    s.color = color;
    s.label = Kit::Label(size);
    s.icon = icon;
    s.popScale = pop;
    return s;
}

// A counter pill: icon, rolling number.
template <typename Counter>
void MakeCounter(const char* name, engine::Transform& parent, const Box& box, const char* icon, Color tint) {
    engine::Image* back = Kit::MakePanel(name, parent, box, DIM, false);
    Kit::MakeImage("Icon", back->GetTransform(), Box::At({0, 0.5f}, {26, 0}, {36, 36}), icon, tint);
    engine::Text* text =
        Kit::MakeLabel("Value", back->GetTransform(), Box::Fill(4), "0", Kit::Label(28, Color::White()));
    text->GetGameObject().AddComponent<Counter>()->useSeparator = true;
}

engine::Toggle* MakeToggle(const char* name, engine::Transform& parent, const Box& box, const char* text) {
    engine::GameObject* row = Kit::MakeElement(name, parent, box);
    Kit::MakeLabel("Label", row->GetTransform(), Box::At({0, 0.5f}, {110, 0}, {220, 50}), text,
                   Kit::Label(30, Color::White(), engine::TextAnchor::MiddleLeft));
    engine::Image* back = Kit::MakeImage("Switch", row->GetTransform(), Box::At({1, 0.5f}, {-70, 0}, {110, 50}),
                                         "round_switch", Color(0.3f, 0.3f, 0.3f, 1));
    back->raycastTarget = true;  // the switch takes the tap (kit images take none)
    // The Toggle sits on the switch image, which takes the tap, while the look component sits on
    // the row. The caller gets the Toggle, since that is what UISettings is wired to.
    auto* toggle = back->GetGameObject().AddComponent<engine::Toggle>();
    engine::Image* on = Kit::MakeImage("On", back->GetTransform(), Box::Fill(4), "round_on", WORLD_GREEN);
    engine::Image* off = Kit::MakeImage("Off", back->GetTransform(), Box::Fill(4), "round_off", Color(0.55f, 0.55f, 0.55f, 1));
    // Each caption is a child of its plate, so hiding a plate hides its word too.
    Kit::MakeLabel("OnText", on->GetTransform(), Box::Fill(), "ON", Kit::Label(22));
    Kit::MakeLabel("OffText", off->GetTransform(), Box::Fill(), "OFF", Kit::Label(22));
    auto* look = row->AddComponent<UISettingsToggle>();
    look->toggle = toggle;
    look->toggleOnGraphic = &on->GetGameObject();
    look->toggleOffGraphic = &off->GetGameObject();
    return toggle;
}

// Returns the full-screen shade, hidden, with the panel as its first child. Callers reach the
// panel as Children()[0] to fill it, so nothing may be placed before it. The shade takes taps,
// which keeps them from the HUD behind.
engine::GameObject* MakeModal(const char* name, engine::Transform& canvas, const char* title, glm::vec2 size) {
    engine::Image* shade = Kit::MakePanel(name, canvas, Box::Fill(), DIM, true);
    shade->SetSprite("");  // square to the screen's edges, not a rounded panel
    // Drawn and hit over the whole HUD, wherever it stands in the hierarchy: under a later
    // element (the play button) a tap on the panel would reach that element instead.
    auto* layer = shade->GetGameObject().AddComponent<engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = MODAL_SORTING;
    engine::Image* panel = Kit::MakePanel("Panel", shade->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, size), PANEL);
    // The title is 40 units narrower than the panel: a 440 wide panel gets a 400 wide title.
    Kit::MakeLabel("Title", panel->GetTransform(), Box::At({0.5f, 1}, {0, -50}, {size.x - 40, 70}), title, Kit::Label(44));
    // Hidden before the caller adds its components, so these wake at the first showing, when their
    // references have been filled in.
    shade->GetGameObject().SetActive(false);
    return &shade->GetGameObject();
}

// The panel joins the dialog stack: it sorts over the open dialogs, pauses the game while
// open when `pauses`, and when `back` the back key closes it.
void JoinDialogs(engine::GameObject& modal, bool pauses, bool back) {
    auto* dialog = modal.AddComponent<Korvane::BaseDialog>();
    // Takes the first child as the panel to show, so the modal must have its children before it
    // joins. This holds for MakeModal's panels, and the inventory's root is used in the same way.
    dialog->mainPanel = modal.GetTransform().Children()[0];
    dialog->pausesGame = pauses;
    dialog->isAnim = false;  // the HUD's panels take a tap the moment they show
    if (back) modal.AddComponent<Korvane::BackObj>();
}

}  // namespace

HudPrefab::Parts HudPrefab::Build(engine::Scene& scene) {
    (void)scene;
    Parts parts;
    engine::Canvas* canvas = Kit::MakeScreenCanvas("HUD", HUD_SORTING);
    engine::Transform& root = canvas->GetTransform();

    // The stick area first: every other element lies above it and takes its own touches.
    engine::Image* stickArea = Kit::MakeImage("Stick", root, Box{{0, 0}, {1, 0.62f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                              "stick_area", Color(1, 1, 1, 0));
    engine::Image* ring = Kit::MakeImage("Ring", stickArea->GetTransform(), Box::At({0.5f, 0.3f}, {0, 0}, {200, 200}),
                                         "circle", Color(0, 0, 0, 0.28f));
    engine::Image* knob = Kit::MakeImage("Knob", ring->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {90, 90}),
                                         "circle", Color(1, 1, 1, 0.85f));
    stickArea->raycastTarget = true;  // the stick takes the touches that no element above it takes
    ring->raycastTarget = false;
    knob->raycastTarget = false;
    // The area covers the full width and the lower 62% of the canvas. Its image has an alpha of 0,
    // so it shows nothing and serves to catch touches; the ring and the knob are what the player
    // sees.
    auto* stick = stickArea->GetGameObject().AddComponent<engine::Joystick>();
    stick->background = &engine::RequireRectTransform(ring->GetGameObject());
    stick->handle = &engine::RequireRectTransform(knob->GetGameObject());
    stick->joystickType = engine::JoystickType::Floating;
    parts.joystick = stick;

    // Top: currency counters and the add-gold button.
    MakeCounter<GoldTextCount>("Gold", root, Box::At({0, 1}, {100, -40}, {170, 56}), Kit::ICON_COIN, GOLD);
    // Boxes are placed by their middles. Gold spans 15 to 185, the add button 185 to 237 and
    // diamonds 250 to 420, so widening one of them means moving its neighbours.
    MakeCounter<DiamondTextCount>("Diamond", root, Box::At({0, 1}, {335, -40}, {170, 56}), Kit::ICON_DIAMOND, GEM);
    Kit::ButtonParts addGold =
        Kit::MakeButton("AddGold", root, Box::At({0, 1}, {211, -40}, {52, 52}), "+", ButtonLook(WORLD_GREEN, 34));
    // Sits on the add-gold button and is completed further down, once the offers exist and the
    // bonus-gold object can be handed to it.
    auto* statics = addGold.button->GetGameObject().AddComponent<UIStatic>();
    statics->addGoldButton = addGold.button;

    // Settings button and panel.
    Kit::ButtonParts settingsBtn = Kit::MakeButton("SettingsButton", root, Box::At({1, 1}, {-50, -40}, {64, 64}), "",
                                                   ButtonLook(Color(0.25f, 0.27f, 0.32f, 1), 20, "icon_gear", true));
    engine::GameObject* settingsPanel = MakeModal("Settings", root, "Settings", {440, 420});
    JoinDialogs(*settingsPanel, true, true);
    // The panel inside the shade. Content added to the shade itself would not move with the panel.
    engine::Transform& settingsBody = *settingsPanel->GetTransform().Children()[0];
    engine::Toggle* sound = MakeToggle("Sound", settingsBody, Box::At({0.5f, 0.5f}, {0, 40}, {380, 70}), "Sound");
    engine::Toggle* vibration =
        MakeToggle("Vibration", settingsBody, Box::At({0.5f, 0.5f}, {0, -50}, {380, 70}), "Vibration");
    Kit::ButtonParts closeSettings = Kit::MakeButton("Close", settingsBody, Box::At({0.5f, 0}, {0, 60}, {200, 70}),
                                                     "Close", ButtonLook(ORANGE, 30));
    // Held as a Ref inside the click handler, so a click that comes after the panel is destroyed
    // does nothing.
    engine::Ref<engine::GameObject> settingsRef(settingsPanel);
    closeSettings.button->onClick.AddPersistentListener([settingsRef] {
        if (engine::GameObject* p = settingsRef.Get()) p->SetActive(false);
    });
    // Placed on the button and not on the panel: the panel starts hidden, and a component on it
    // would not wake to open it.
    auto* settings = settingsBtn.button->GetGameObject().AddComponent<UISettings>();
    settings->settingsPanel = settingsPanel;
    settings->settingsButton = settingsBtn.button;
    settings->soundToggle = sound;
    settings->vibrationToggle = vibration;

    // The reward offers; their modal panels are the HUD's, paused while open, left to their buttons.
    UIAdsManager* offers = OffersPrefab::Build(root, HUD_SORTING, [&root](const char* name, const char* title, glm::vec2 size) {
        engine::GameObject* modal = MakeModal(name, root, title, size);
        JoinDialogs(*modal, true, false);
        return modal;
    });
    // Skipped when the offers hold no bonus-gold part; `addBonusGold` then keeps its default.
    if (UIAdsAddBonus* freeGold = offers->uiAdsBonusGold.Get()) statics->addBonusGold = &freeGold->GetGameObject();

    // Level progress bar (during a level) and environment progress (between levels).
    engine::GameObject* barGroup = Kit::MakeElement("ProgressBar", root, Box::At({0.5f, 1}, {0, -115}, {360, 60}));
    Kit::FillBarStyle barStyle;
    barStyle.fill = Color::Hex(0xE8483B);
    barStyle.animated = false;
    Kit::FillBarParts fill = Kit::MakeFillBar("Bar", barGroup->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {250, 28}), barStyle);
    // The component sits on the group, which holds the bar and both level numbers, so hiding the
    // group hides them together.
    auto* progress = barGroup->AddComponent<ProgressBar>();
    progress->imageFill = fill.fill;
    progress->curLevel = Kit::MakeLabel("Current", barGroup->GetTransform(), Box::At({0, 0.5f}, {24, 0}, {48, 48}), "1", Kit::Label(28));
    progress->nextLevel = Kit::MakeLabel("Next", barGroup->GetTransform(), Box::At({1, 0.5f}, {-24, 0}, {48, 48}), "2", Kit::Label(28));
    // Left active so that the bar wakes (and listens) with the scene; the HUD hides it on start.

    engine::GameObject* envGroup = Kit::MakeElement("EnvironmentProgress", root, Box::At({0.5f, 1}, {0, -130}, {420, 90}));
    // Added to the whole group and later given to the UIManager as `environmentProgress`, so the
    // bar, icons and names scale as one.
    auto* envPop = envGroup->AddComponent<PopScale>();
    auto* env = envGroup->AddComponent<EnvironmentProgress>();
    env->environmentPanel = envGroup;
    env->level = Kit::MakeLabel("Level", envGroup->GetTransform(), Box::At({0.5f, 1}, {0, -18}, {300, 40}), "LEVEL 1", Kit::Label(32));
    env->environmentBarStepFillSprites = {"round_step_done", "round_step_now", "round_step_next"};
    env->environmentImg = {"icon_env_0", "icon_env_1", "icon_env_2", "icon_env_3"};
    env->currEnvironmentImg = Kit::MakeImage("Current", envGroup->GetTransform(), Box::At({0, 0}, {22, 24}, {40, 40}), "icon_star", GOLD);
    env->nextEnvironmentImg = Kit::MakeImage("Next", envGroup->GetTransform(), Box::At({1, 0}, {-22, 24}, {40, 40}), "icon_lock", Color(0.8f, 0.8f, 0.8f, 1));
    env->currEnvironmentName = Kit::MakeLabel("CurrentName", envGroup->GetTransform(),
                                              Box::At({0, 0}, {22, 0}, {90, 20}), "WORLD 1", Kit::Label(14));
    env->nextEnvironmentName =
        Kit::MakeLabel("NextName", envGroup->GetTransform(), Box::At({1, 0}, {-22, 0}, {90, 20}), "WORLD 2", Kit::Label(14));
    constexpr int STEPS = 10;
    for (int i = 0; i < STEPS; ++i) {
        // Centres the row: ten steps 30 apart run from -135 to 135, and a width of 24 leaves gaps
        // of 6. Another number of steps needs another start, -15 * (STEPS - 1).
        const float x = -135.0f + 30.0f * static_cast<float>(i);
        env->environmentBarSteps.emplace_back(Kit::MakeImage("Step" + std::to_string(i), envGroup->GetTransform(),
                                                             Box::At({0.5f, 0}, {x, 24}, {24, 16}), "round_step_next",
                                                             Color(0.9f, 0.9f, 0.9f, 1)));
    }

    // The play button and the rebuild-all button above the stick area.
    Kit::ButtonParts play = Kit::MakeButton("PlayButton", root, Box::At({0.5f, 0}, {0, 420}, {280, 96}), "Start",
                                            ButtonLook(ORANGE, 40, Kit::ICON_PLAY, true));
    auto* playButton = play.button->GetGameObject().AddComponent<PlayButton>();
    playButton->button = play.button;
    playButton->bg = play.image;
    playButton->icon = play.icon;
    playButton->desc = play.label;
    playButton->bgSprites = {"button_normal", "button_boss", "button_world"};
    playButton->iconSprites = {"icon_play", "icon_star", "icon_arrow"};
    // Runs parallel to the two sprite lists above: index 0 is the normal look in orange, 1 the
    // boss look in red, 2 the world look in green. A new look needs an entry in all three and a
    // larger loop bound.
    const Color themes[3] = {ORANGE, BOSS_RED, WORLD_GREEN};
    for (size_t i = 0; i < 3; ++i) {
        // The negative margin lets the glow reach 8 units past the button on each side, so the 280
        // by 96 button gets a glow of 296 by 112.
        engine::Image* glow = Kit::MakeImage("Glow" + std::to_string(i), play.button->GetTransform(), Box::Fill(-8),
                                             "round_glow", Color(themes[i].r, themes[i].g, themes[i].b, 0.35f));
        glow->raycastTarget = false;
        glow->GetTransform().SetSiblingIndex(static_cast<int>(i));  // under the label and the icon
        // One glow is lit at the start, the orange one, to match the colour the button was made
        // with.
        glow->GetGameObject().SetActive(i == 0);
        playButton->particle[i] = &glow->GetGameObject();
    }

    Kit::ButtonParts rebuild = Kit::MakeButton("RebuildButton", root, Box::At({0, 0}, {110, 420}, {170, 72}), "0",
                                               ButtonLook(Color::Hex(0x6C4AB6), 28, Kit::ICON_DIAMOND, true));
    // The same button shows the price and its currency: the label made with "0" becomes the cost
    // text, and the button's icon is the one given two sprites, diamond and video.
    auto* rebuildAll = rebuild.button->GetGameObject().AddComponent<RebuildAllBarrier>();
    rebuildAll->rebuildBtn = rebuild.button;
    rebuildAll->rebuildCost = rebuild.label;
    rebuildAll->iconCurrency = rebuild.icon;
    rebuildAll->icon = {Kit::ICON_DIAMOND, Kit::ICON_VIDEO};
    Kit::MakeLabel("Caption", rebuild.button->GetTransform(), Box::At({0.5f, 1}, {0, 16}, {170, 30}), "Repair all", Kit::Label(20));
    // Starts hidden; the UIManager receives its PopScale below and can bring it up.
    rebuild.button->GetGameObject().SetActive(false);

    // The inventory button and the inventory.
    Kit::ButtonParts inventoryBtn = Kit::MakeButton("InventoryButton", root, Box::At({1, 0}, {-70, 250}, {100, 72}),
                                                    "Guns", ButtonLook(Color(0.25f, 0.27f, 0.32f, 1), 24));
    // Built on the same sorting order as the other modal panels, so it too is drawn over the HUD's
    // own buttons.
    UIInventory* inventory = InventoryPrefab::Build(root, MODAL_SORTING);
    engine::GameObject* inventoryPanel = &inventory->GetGameObject();
    JoinDialogs(*inventoryPanel, true, true);
    // On the button for the same reason as the settings: it has to be awake while the inventory is
    // closed.
    auto* menu = inventoryBtn.button->GetGameObject().AddComponent<UIMainMenu>();
    menu->inventoryButton = inventoryBtn.button;
    menu->inventoryPanel = inventoryPanel;
    // The wardrobe in the map opens the inventory on its skins tab.
    engine::Ref<UIInventory> inventoryRef(inventory);
    // Locker keeps this callback in a static setter, outside the HUD's own lifetime. The Ref turns
    // a call made after the inventory is destroyed into nothing.
    Locker::SetOpenSkinTab([inventoryRef] {
        if (UIInventory* i = inventoryRef.Get()) i->OpenSkinTab();
    });

    // The victory banner with its confetti.
    engine::Image* victory = Kit::MakePanel("Victory", root, Box::At({0.5f, 0.5f}, {0, 215}, {460, 230}), Color::Hex(0xFFB400));
    Kit::MakeLabel("Title", victory->GetTransform(), Box::At({0.5f, 1}, {0, -60}, {400, 80}), "VICTORY", Kit::Label(56));
    engine::Text* victoryText = Kit::MakeLabel("Level", victory->GetTransform(), Box::At({0.5f, 0}, {0, 50}, {400, 50}), "Level 1", Kit::Label(34));
    auto* victoryPop = victory->GetGameObject().AddComponent<PopScale>();
    victoryPop->scaleUpDuration = 0.5f;
    victoryPop->scaleDownDuration = 0.3f;
    // The banner's scaling follows game time, so it halts while the game is paused.
    victoryPop->ignoreTimescale = false;
    victory->GetGameObject().SetActive(false);
    // Made as an object of its own and not under the canvas: the particles live in the world, 2.5
    // units above its origin.
    engine::GameObject* confettiObject = engine::GameObject::Create("Confetti");
    confettiObject->GetTransform().SetPosition({0, 2.5f, 0});
    auto* confetti = confettiObject->AddComponent<engine::ParticleEffect>();
    confetti->loop = false;
    confetti->playOnAwake = false;
    confetti->duration = 1.2f;
    // No steady stream: the whole effect is the one burst of 60 particles at time 0. Without
    // looping or playing on wake, nothing appears until it is started by a call.
    confetti->emissionRate = 0.0f;
    confetti->bursts.push_back({0.0f, 60});
    confetti->startSpeed = 5.0f;
    confetti->startSize = 0.18f;
    confetti->startLifetime = 1.4f;
    confetti->startColor = Color::Hex(0xFFD23F);

    // The game-over panel.
    engine::GameObject* gameOver = MakeModal("GameOver", root, "You fell!", {460, 460});
    JoinDialogs(*gameOver, false, false);  // the level is lost or revived from here: time runs on
    engine::Transform& overBody = *gameOver->GetTransform().Children()[0];
    engine::Text* overLevel = Kit::MakeLabel("Level", overBody, Box::At({0.5f, 1}, {0, -120}, {400, 50}), "Level 1", Kit::Label(34));
    Kit::ButtonParts revive = Kit::MakeButton("Revive", overBody, Box::At({0.5f, 0.5f}, {0, -20}, {300, 90}), "Revive",
                                              ButtonLook(WORLD_GREEN, 36, Kit::ICON_VIDEO));
    Kit::ButtonParts noThanks = Kit::MakeButton("NoThanks", overBody, Box::At({0.5f, 0}, {0, 60}, {240, 64}), "No thanks",
                                                ButtonLook(Color(0.4f, 0.4f, 0.45f, 1), 28));
    // Hidden from the start, because GameOverPanel reveals it after its delay and hides it again
    // on closing.
    noThanks.button->GetGameObject().SetActive(false);
    // The references are filled in after the component is added. That works because the panel is
    // inactive: Awake, which hooks the two buttons, waits for the first showing. Were the panel
    // active here, it could find them empty.
    auto* overPanel = gameOver->AddComponent<GameOverPanel>();
    overPanel->revive = revive.button;
    overPanel->noThanks = noThanks.button;
    overPanel->level = overLevel;

    // Floating currency texts rise from the counters.
    UITextPopupPrefab::BuildManager(root, Box::At({0, 1}, {110, -90}, {160, 40}), Box::At({0, 1}, {320, -90}, {160, 40}), 12);
    canvas->GetGameObject().AddComponent<CurrencyPopups>();

    // Placed on the canvas object, which stays active while the panels and buttons under it come
    // and go.
    auto* manager = canvas->GetGameObject().AddComponent<UIManager>();
    manager->progressBar = barGroup;
    // Given as a plain object, since this button was made without a PopScale. GameTutorial
    // switches it on and off through this reference.
    manager->inventoryBtn = &inventoryBtn.button->GetGameObject();
    manager->environmentProgress = envPop;
    manager->settingBtn = settingsBtn.pop;
    // GameTutorial copies this reference when it starts and looks for the Button on the same
    // object, so the PopScale and the Button have to stay together.
    manager->playBtn = play.pop;
    manager->rebuildBtn = rebuild.pop;
    manager->inventoryPanel = inventoryPanel;
    manager->victoryGroup = victoryPop;
    manager->victoryLevelText = victoryText;
    manager->confetti = confetti;
    manager->gameOverPanel = gameOver;
    parts.manager = manager;
    return parts;
}
