#pragma once
// A map layout drawn from above for authoring and review: the ground and the rooms with
// their ids, walls, barriers with their ids and the spawn boxes they face, blockers with
// their prices and the room they open, stations, guard posts, traps, chests, pads with their
// partners, pedestals, props and the player start, with a legend. x runs to the right, z up
// the picture. Drawn on the CPU into RGBA pixels, so it needs no window.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

class MapLayoutData;
namespace engine {
class Font;
}

namespace holdout {

class MapPreview {
public:
    static constexpr int PIXELS_PER_METRE = 20;
    static constexpr int MARGIN = 24;          // pixels round the floor
    static constexpr int LEGEND_HEIGHT = 120;  // the key under the map
    static constexpr int MAX_SIDE = 8192;      // pixels; a larger floor is drawn smaller

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // top row first
    };

    // `font` may be unloaded: the map is drawn without its texts. A pedestal shows the name
    // of its weapon from `weaponNames` (by id), else the id.
    static Picture Draw(const MapLayoutData& layout, const engine::Font& font,
                        const std::vector<std::string>& weaponNames);
};

// "holdout map-preview ENV FILE.png": exit code 0 once the picture is written.
int RunMapPreview(const Options& options);

}  // namespace holdout
