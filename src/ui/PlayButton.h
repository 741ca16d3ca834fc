#pragma once
// Starts a level. Each time it is shown it takes the theme of the coming level: the boss look
// on displayed levels 10, 20, 30, 40, 50; "Next World" on 11 with the first map still loaded or
// 31 with the second, where pressing moves to the next environment through a replay instead
// of starting a level; otherwise the ordinary look. Displayed levels are stored levels + 1.
// No bus events.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayButton : public engine::Component {
public:
    static constexpr std::array<int, 5> LevelBoss{10, 20, 30, 40, 50};
    static constexpr std::array<int, 2> NextMapCp{11, 31};
    enum Theme : int { ORDINARY = 0, BOSS = 1, NEXT_WORLD = 2 };

    std::array<std::string, 3> iconSprites;
    std::array<std::string, 3> bgSprites;
    std::array<engine::Ref<engine::GameObject>, 3> particle;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> desc;

    void Awake() override;
    void OnEnable() override;

    int CurrentTheme() const { return theme; }
    bool IsNextWorld() const { return nextWorld; }

private:
    void SetTheme(int index, const char* description);
    void OnClick();

    int theme = ORDINARY;
    bool nextWorld = false;
    int normalFontSize = 0;
};
