#include "ui/TutorialPrefab.h"

#include "combat/Billboard.h"
#include "data/TutorialSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "kit/InterfaceKit.h"
#include "ui/GameTutorial.h"
#include "ui/UIManager.h"

namespace {

using engine::Color;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

constexpr int HINT_SORTING = 11;  // over the HUD
// With the HUD and the station groups: over the HUD (shown later), under a group that pops up
// after it, so the button a step points at still takes the tap.
constexpr int PANEL_SORTING = 10;
constexpr Color HINT_BACK = Color(0.08f, 0.1f, 0.14f, 0.85f);
constexpr Color ARROW = Color::Hex(0xFFD23F);

// A hint card: a dark pill with one line of text; the label is named "Text".
engine::GameObject* MakeHint(const char* name, engine::Transform& parent, const Box& box, const char* text) {
    engine::Image* back = Kit::MakePanel(name, parent, box, HINT_BACK, false);
    Kit::MakeLabel("Text", back->GetTransform(), Box::Fill(8), text, Kit::Label(30));
    back->GetGameObject().SetActive(false);
    return &back->GetGameObject();
}

// An arrow with a caption over it, set just above what it points at.
engine::GameObject* MakeArrow(const char* name, engine::Transform& parent, const Box& box, const char* caption) {
    engine::GameObject* root = Kit::MakeElement(name, parent, box);
    Kit::MakeImage("Arrow", root->GetTransform(), Box::At({0.5f, 0}, {0, 40}, {70, 70}), "icon_arrow", ARROW);
    Kit::MakeLabel("Text", root->GetTransform(), Box::At({0.5f, 1}, {0, -22}, {box.size.x, 44}), caption, Kit::Label(30));
    root->SetActive(false);
    return root;
}

}  // namespace

engine::Prefab TutorialPrefab::Make(UIManager* manager) {
    engine::Ref<UIManager> hud(manager);
    return {"Tutorial", [hud](engine::GameObject& root) {
                engine::Canvas* canvas = Kit::SetUpScreenCanvas(root, HINT_SORTING);
                engine::Transform& screen = canvas->GetTransform();
                auto* t = root.AddComponent<GameTutorial>();
                const TutorialSettings* settings = TutorialSettings::Instance();
                t->skipTutorial = settings && settings->skipTutorial;
                t->manager = hud;

                engine::Image* panel = Kit::MakePanel("TransparentPanel", screen, Box::Fill(), Color(0, 0, 0, 0.2f), true);
                panel->SetSprite("");
                auto* layer = panel->GetGameObject().AddComponent<engine::Canvas>();
                layer->overrideSorting = true;
                layer->sortingOrder = PANEL_SORTING;
                panel->GetGameObject().SetActive(false);
                t->transparentPanel = &panel->GetGameObject();

                t->arrowGuideStart = MakeArrow("ArrowStart", screen, Box::At({0.5f, 0}, {0, 560}, {320, 140}), "Tap to play");
                t->dragToMove = MakeHint("DragToMove", screen, Box::At({0.5f, 0}, {0, 140}, {420, 80}), "Drag to move");
                t->camTut = MakeHint("CamTut", screen, Box::At({0.5f, 1}, {0, -230}, {440, 80}), "A new room waits");
                t->unlockRoomUITut = MakeHint("UnlockRoom", screen, Box::At({0.5f, 1}, {0, -320}, {480, 80}),
                                              "Stand on the price to open it");
                t->rebuildBarrierUITut = MakeHint("RebuildBarrier", screen, Box::At({0.5f, 1}, {0, -420}, {480, 80}),
                                                  "Walk into the broken barrier");
                t->arrowUpgradeBtn = MakeArrow("ArrowUpgradeButton", screen, Box::At({0.5f, 0.5f}, {0, 0}, {220, 140}), "Tap!");

                // Over the gun station in the world; placed when its step starts.
                engine::Canvas* world = Kit::MakeWorldCanvas("ArrowUpgradeArea", root.GetTransform(), {0, 0, 0}, {2.4f, 1.6f});
                world->GetGameObject().AddComponent<Billboard>();
                MakeArrow("Marker", world->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {240, 160}), "Upgrade here")->SetActive(true);
                world->GetGameObject().SetActive(false);
                t->arrowUpgradeArea = &world->GetGameObject();
            }};
}
