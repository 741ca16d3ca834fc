/*
 * Switches one picture on and the others off by comparing list positions with the skin's id, tints
 * it by its state and looks its description up in the database by the same id.
 */
#include "ui/UIPreviewSkin.h"

#include "data/GameDatabase.h"
#include "data/Utilities.h"

void UIPreviewSkin::DisplaySkin(const SkinData& skin, SkinState state) {
    // Every state but Unlocked takes the locked look, so a skin that can be bought still shows as
    // locked.
    shownLocked = state != SkinState::Unlocked;
    if (engine::GameObject* s = sparkle.Get()) s->SetActive(!shownLocked);
    shownSkin = skin.id;
    for (size_t i = 0; i < skins.size(); ++i) {
        engine::Image* model = skins[i].Get();
        if (!model) continue;
        const bool shown = static_cast<int>(i) == skin.id;
        model->GetGameObject().SetActive(shown);
        if (shown) model->SetColor(mat[shownLocked ? 1 : 0]);
    }
    if (engine::Text* t = textDesc.Get()) {
        const GameDatabase* db = Tamsk::Utilities::GameDB();
        // Without a database, or with an id outside its table, the text is cleared so the previous
        // skin's description does not stay up.
        const bool known = db && skin.id >= 0 && static_cast<size_t>(skin.id) < db->skinDatas.size();
        t->SetText(known ? db->skinDatas[static_cast<size_t>(skin.id)].description : std::string());
    }
}
