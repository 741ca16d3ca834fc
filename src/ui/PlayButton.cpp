/*
 * Picks one of three looks from the coming level each time the button is enabled, and remembers
 * whether a click should start the level or replay into the next environment. The choice made in
 * OnEnable stays until the next enable, and OnClick relies on it.
 */
#include "ui/PlayButton.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "gameplay/GPExecutor.h"

namespace {
constexpr int NEXT_WORLD_FONT_SIZE = 45;
}

void PlayButton::Awake() {
    // The size to go back to after "Next World"; 0 means no size was read, and SetTheme then
    // leaves the label's size alone.
    if (engine::Text* d = desc.Get()) normalFontSize = d->GetFontSize();
    if (engine::Button* b = button.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &PlayButton::OnClick));
}

void PlayButton::OnEnable() {
    const int n = PlayerSave::CurrentGameLevel() + 1;
    nextWorld = false;
    if (std::find(LevelBoss.begin(), LevelBoss.end(), n) != LevelBoss.end()) {
        SetTheme(BOSS, "Start");
        return;
    }
    const auto at = std::find(NextMapCp.begin(), NextMapCp.end(), n);
    // The position in NextMapCp must equal the loaded map: 11 needs map 0, 31 needs map 1.
    if (at != NextMapCp.end() && Tamsk::Utilities::MapId() == static_cast<int>(at - NextMapCp.begin())) {
        SetTheme(NEXT_WORLD, "Next World");
        nextWorld = true;
        // Must follow SetTheme, which restores the normal size.
        if (engine::Text* d = desc.Get()) d->SetFontSize(NEXT_WORLD_FONT_SIZE);
        return;
    }
    SetTheme(ORDINARY, "Start");
}

void PlayButton::SetTheme(int index, const char* description) {
    theme = index;
    for (size_t i = 0; i < particle.size(); ++i)
        if (engine::GameObject* p = particle[i].Get()) p->SetActive(static_cast<int>(i) == index);
    if (engine::Image* b = bg.Get()) b->SetSprite(bgSprites[static_cast<size_t>(index)]);
    if (engine::Image* i = icon.Get()) i->SetSprite(iconSprites[static_cast<size_t>(index)]);
    if (engine::Text* d = desc.Get()) {
        d->SetText(description);
        if (normalFontSize > 0) d->SetFontSize(normalFontSize);
    }
}

void PlayButton::OnClick() {
    GPExecutor* driver = GPExecutor::Instance();
    if (!driver) return;
    if (!nextWorld) {
        driver->StartGame();
        return;
    }
    // The reload builds the next environment from its defaults.
    PlayerSave::SetAlreadyInitMapData(false);
    GetGameObject().SetActive(false);
    driver->Replay();
}
