/*
 * Lists pairs of a name fragment and the shape it stands for, with several fragments sharing one
 * shape.
 */
#include "kit/GameIcons.h"

std::vector<engine::RenderWorld::SpriteIcon> GameIcons::Table() {
    using engine::IconShape;
    // Fragments can overlap: "Icon_Skin_Police" holds both "Icon_Skin" and "Icon_". The longer one
    // stands first; keep that order when adding entries.
    return {
        {"coin", IconShape::Disc},    {"gold", IconShape::Disc},       {"diamond", IconShape::Gem},
        {"gem", IconShape::Gem},      {"lock", IconShape::Lock},       {"star", IconShape::Star},
        {"arrow", IconShape::Arrow},  {"play", IconShape::Play},       {"gear", IconShape::Gear},
        {"setting", IconShape::Gear}, {"video", IconShape::VideoMark}, {"ads", IconShape::VideoMark},
        {"close", IconShape::Cross},  {"cross", IconShape::Cross},
        // The design data's item icons: "Icon_Skin_Police" and such are outfits, the rest guns.
        {"Icon_Skin", IconShape::Person}, {"Icon_", IconShape::Gun},
    };
}
