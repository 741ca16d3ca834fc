#pragma once
// The one place that builds interface elements, so no scene or prefab builder repeats it:
// screen-space canvases fitted to the portrait 540 x 960 reference, world-space canvases
// for bars over objects, and panels, images, labels, buttons and fill bars placed by a Box.
// Sprites are drawn as shapes by name: the icon words of GameIcons ("icon_coin" draws a
// disc) and round corners for names holding "button", "panel" or "round" ("circle" and
// "dot" draw round). Labels and decorations take no pointer hits; buttons do.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

class PopScale;
class UIFillAnimation;

class InterfaceKit {
public:
    static constexpr float REFERENCE_WIDTH = 540.0f;
    static constexpr float REFERENCE_HEIGHT = 960.0f;
    // Between matching the width (0) and the height (1): a portrait layout keeps its
    // proportions on taller and wider screens alike.
    static constexpr float MATCH_WIDTH_OR_HEIGHT = 0.5f;
    // World-space canvases are laid out in these units per world unit (and scaled down by
    // it), so sizes, insets and font sizes read as on a screen canvas.
    static constexpr float WORLD_CANVAS_UNITS = 100.0f;

    static constexpr const char* SPRITE_PANEL = "panel";
    static constexpr const char* SPRITE_BUTTON = "button";
    static constexpr const char* SPRITE_BAR = "round_bar";
    static constexpr const char* SPRITE_CIRCLE = "circle";
    static constexpr const char* ICON_COIN = "icon_coin";
    static constexpr const char* ICON_DIAMOND = "icon_diamond";
    static constexpr const char* ICON_VIDEO = "icon_video";
    static constexpr const char* ICON_LOCK = "icon_lock";
    static constexpr const char* ICON_STAR = "icon_star";
    static constexpr const char* ICON_CLOSE = "icon_close";
    static constexpr const char* ICON_PLAY = "icon_play";

    // Where an element sits in its parent: anchors (fractions of the parent), a pivot
    // (fraction of itself), the anchored position and the size delta.
    struct Box {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{100.0f, 100.0f};

        // Pinned to one point of the parent (its centre is `anchor` + `position`).
        static Box At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
        // Covers the parent, `inset` in from every edge.
        static Box Fill(float inset = 0.0f);
    };

    struct LabelStyle {
        int size = 28;
        engine::Color color = engine::Color::White();
        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    };

    struct ButtonStyle {
        std::string sprite = SPRITE_BUTTON;
        engine::Color color = engine::Color::Hex(0xFF8A00);
        LabelStyle label;
        std::string icon;  // drawn at the left when set ("icon_coin" before a price), sized by the box height
        engine::Color iconColor = engine::Color::White();
        bool popScale = false;
    };
    struct ButtonParts {
        engine::Button* button = nullptr;
        engine::Image* image = nullptr;
        engine::Text* label = nullptr;
        engine::Image* icon = nullptr;
        PopScale* pop = nullptr;
    };

    struct FillBarStyle {
        engine::Color back = engine::Color(0.08f, 0.08f, 0.08f, 0.8f);
        engine::Color fill = engine::Color::Hex(0x4CD964);
        float inset = 3.0f;  // the back shows around the fill
        float value = 1.0f;
        bool animated = true;  // a UIFillAnimation on the bar drives the fill
    };
    struct FillBarParts {
        engine::GameObject* root = nullptr;
        engine::Image* back = nullptr;
        engine::Image* fill = nullptr;
        UIFillAnimation* animation = nullptr;
    };

    // A root canvas (or one under `parent`) that scales with the screen from the reference size.
    static engine::Canvas* MakeScreenCanvas(const std::string& name, int sortingOrder = 0,
                                            engine::Transform* parent = nullptr);
    // Makes `root` such a canvas (a prefab's root).
    static engine::Canvas* SetUpScreenCanvas(engine::GameObject& root, int sortingOrder = 0);
    // A canvas placed in the world under `parent`; `size` in world units, its children
    // placed in WORLD_CANVAS_UNITS per world unit.
    static engine::Canvas* MakeWorldCanvas(const std::string& name, engine::Transform& parent,
                                           const glm::vec3& localPosition, const glm::vec2& size);

    // A label style of `size` in `color`, aligned as told.
    static LabelStyle Label(int size, const engine::Color& color = engine::Color::White(),
                            engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A button of `color` with a white label of `size`, and `icon` at its left when given.
    static ButtonStyle Look(const engine::Color& color, int size, const std::string& icon = {});

    static engine::RectTransform& Place(engine::GameObject& object, const Box& box);
    // An empty rectangle (a group to lay things out in).
    static engine::GameObject* MakeElement(const std::string& name, engine::Transform& parent, const Box& box);
    static engine::Image* MakePanel(const std::string& name, engine::Transform& parent, const Box& box,
                                    const engine::Color& color, bool blocksPointer = true);
    // A panel over the whole screen, square to its edges (a rounded one shows the corners behind).
    static engine::Image* MakeBackdrop(const std::string& name, engine::Transform& parent, const engine::Color& color);
    static engine::Image* MakeImage(const std::string& name, engine::Transform& parent, const Box& box,
                                    const std::string& sprite, const engine::Color& color = engine::Color::White());
    static engine::Text* MakeLabel(const std::string& name, engine::Transform& parent, const Box& box,
                                   const std::string& text, const LabelStyle& style);
    static engine::Text* MakeLabel(const std::string& name, engine::Transform& parent, const Box& box,
                                   const std::string& text);
    static ButtonParts MakeButton(const std::string& name, engine::Transform& parent, const Box& box,
                                  const std::string& text, const ButtonStyle& style);
    static ButtonParts MakeButton(const std::string& name, engine::Transform& parent, const Box& box,
                                  const std::string& text);
    static FillBarParts MakeFillBar(const std::string& name, engine::Transform& parent, const Box& box,
                                    const FillBarStyle& style);
    // A bar over an object: a world-space canvas at `localPosition` (size in world units)
    // filled by a fill bar.
    static FillBarParts MakeWorldBar(const std::string& name, engine::Transform& parent, const glm::vec3& localPosition,
                                     const glm::vec2& size, const FillBarStyle& style);
};
