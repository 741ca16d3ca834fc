/*
 * Lets the console inspect and drive the dialogs. State builds one report of the open panels, the
 * pause flag, the back key's target and the opened addresses; `panel` returns it as is, and `panel
 * open` returns it after opening a dialog. `panel back` only injects key events, so it reports
 * what is due to close instead of the result.
 */
#include "ui/DialogCommands.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalUrlOpener.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/GPExecutor.h"
#include "ui/BackObj.h"
#include "ui/BaseDialog.h"
#include "ui/BaseScene.h"
#include "ui/DialogManager.h"

namespace holdout {
namespace {

// Relies on the title being a direct lookup of "Title" under the main panel, the name the dialog
// templates give it. A missing panel, title or text component gives null.
Json Title(const Korvane::BaseDialog& d) {
    const engine::Transform* panel = d.mainPanel.Get();
    const engine::Transform* title = panel ? panel->Find("Title") : nullptr;
    const engine::Text* text = title ? title->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return text ? Json(text->GetText()) : Json(nullptr);
}

Json Panels() {
    // Both vectors are static so that repeated calls reuse their storage; their contents mean
    // nothing between calls.
    static std::vector<Korvane::BaseDialog*> open;
    static std::vector<engine::Selectable*> buttons;
    Korvane::BaseDialog::OpenDialogs(open);
    Json list = Json::array();
    for (const Korvane::BaseDialog* d : open) {
        Json j;
        j["name"] = d->GetGameObject().Path();
        j["title"] = Title(*d);
        j["pauses"] = d->pausesGame;
        j["sortingOrder"] = d->SortingOrder();
        Json names = Json::array();
        // One vector serves all dialogs, so the previous dialog's controls are dropped first.
        buttons.clear();
        // Collects every Selectable, so toggles are listed under "buttons" as well.
        d->GetGameObject().GetComponentsInChildren<engine::Selectable>(buttons);
        for (const engine::Selectable* b : buttons) names.push_back(b->GetGameObject().Path());
        j["buttons"] = std::move(names);
        list.push_back(std::move(j));
    }
    return list;
}

void State(Json& r) {
    r["panels"] = Panels();
    r["paused"] = GPExecutor::IsExist() && GPExecutor::Instance()->IsPause;
    const Korvane::BackObj* top = Korvane::BaseScene::Top();
    r["back"] = top ? Json(top->GetGameObject().Path()) : Json(nullptr);
    Json opened = Json::array();
    // Only the local backend keeps a list of opened addresses; with another backend the list stays
    // empty.
    if (const auto* local = dynamic_cast<const engine::LocalUrlOpener*>(&engine::UrlOpener::Backend()))
        for (const std::string& url : local->Opened()) opened.push_back(url);
    r["opened"] = std::move(opened);
}

}  // namespace

void RegisterDialogCommands(Console& console) {
    console.Register({"panel", {}, "the open panels, top first (name, title, pauses, buttons), the back key's target, "
                                   "the addresses opened",
                      [](const CommandArgs&, Json& r) {
                          State(r);
                          return true;
                      }});
    console.Register({"panel back", {}, "presses and releases the back key (Escape); takes effect next frame",
                      [](const CommandArgs&, Json& r) {
                          auto& input = engine::Engine::Current().GetSubsystem<engine::Input>();
                          // Press and release are injected together, so the key is not left held
                          // down.
                          input.InjectKey(engine::Key::Escape, true);
                          input.InjectKey(engine::Key::Escape, false);
                          const Korvane::BackObj* top = Korvane::BaseScene::Top();
                          r["queued"] = "back";
                          // Read before the key takes effect. It is null when no popup is on top,
                          // or when the top one has allowBack off, as the consent dialog does.
                          r["closes"] = top && top->allowBack ? Json(top->GetGameObject().Path()) : Json(nullptr);
                          return true;
                      }});
    console.Register({"panel open",
                      {Arg::Choice("dialog", {"settings", "rate", "consent"})},
                      "opens a dialog of the app shell as the game does (the rating prompt only while allowed)",
                      [](const CommandArgs& a, Json& r) {
                          Korvane::DialogManager* m = Korvane::DialogManager::Instance();
                          const std::string& which = a.Text(0);
                          // The argument is limited to the three choices, so the last branch can
                          // only mean "consent".
                          if (which == "settings") m->OpenSettingsGame();
                          else if (which == "rate") m->OpenRateGame();
                          else m->OpenConsentFlow();
                          State(r);
                          return true;
                      }});
}

}  // namespace holdout
