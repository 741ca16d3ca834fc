/*
 * Builds interface objects in layers: MakeElement creates an object and Place applies its Box,
 * MakeImage and MakeLabel add a graphic to it, and panels, buttons and fill bars are composed from
 * those. Canvases are made separately and serve as parents for the elements. Images and labels
 * start with pointer hits off, and the panel and button makers set the flag afterwards. The
 * returned pointers refer to components on the created objects, and optional parts stay null when
 * the style does not ask for them.
 */
#include "kit/InterfaceKit.h"

#include "kit/PopScale.h"
#include "kit/UIFillAnimation.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;

// Both anchors are the same point, so the size delta is the element's actual size and the centred
// pivot puts its centre at the anchor plus the position.
InterfaceKit::Box InterfaceKit::Box::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Box b;
    b.anchorMin = anchor;
    b.anchorMax = anchor;
    b.pivot = {0.5f, 0.5f};
    b.position = position;
    b.size = size;
    return b;
}

// With anchors at opposite corners the size delta is added to the parent's size, hence the
// negative values: an inset of 6 gives -12, which is 6 off each side. Callers may adjust size and
// position afterwards to make room on one side, as MakeButton does for its icon.
InterfaceKit::Box InterfaceKit::Box::Fill(float inset) {
    Box b;
    b.anchorMin = {0.0f, 0.0f};
    b.anchorMax = {1.0f, 1.0f};
    b.pivot = {0.5f, 0.5f};
    b.position = {0.0f, 0.0f};
    b.size = {-2.0f * inset, -2.0f * inset};
    return b;
}

engine::Canvas* InterfaceKit::MakeScreenCanvas(const std::string& name, int sortingOrder, Transform* parent) {
    return SetUpScreenCanvas(*GameObject::Create(name, parent), sortingOrder);
}

engine::Canvas* InterfaceKit::SetUpScreenCanvas(GameObject& root, int sortingOrder) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    canvas->matchWidthOrHeight = MATCH_WIDTH_OR_HEIGHT;
    // Set on every canvas, though only a root canvas is fitted to the screen below.
    canvas->sortingOrder = sortingOrder;
    // Fitted now, so what is built on it can be measured before the first frame.
    if (canvas->IsRootCanvas()) canvas->FitToScreen();
    return canvas;
}

// Layout size and scale cancel out: a size of 2 x 0.5 becomes a 200 x 50 rectangle scaled by 0.01,
// again 2 x 0.5 in the parent's space. A scale on the parent still applies on top.
engine::Canvas* InterfaceKit::MakeWorldCanvas(const std::string& name, Transform& parent,
                                              const glm::vec3& localPosition, const glm::vec2& size) {
    GameObject* root = GameObject::Create(name, &parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform& rect = engine::RequireRectTransform(*root);
    rect.SetSizeDelta(size * WORLD_CANVAS_UNITS);
    root->GetTransform().SetLocalPosition(localPosition);
    root->GetTransform().SetLocalScale(glm::vec3(1.0f / WORLD_CANVAS_UNITS));
    return canvas;
}

// Overwrites every placement value of the rectangle, so it can also move an existing element to a
// new Box.
engine::RectTransform& InterfaceKit::Place(GameObject& object, const Box& box) {
    engine::RectTransform& r = engine::RequireRectTransform(object);
    r.SetAnchors(box.anchorMin, box.anchorMax);
    r.SetPivot(box.pivot);
    r.SetSizeDelta(box.size);
    r.SetAnchoredPosition(box.position);
    return r;
}

GameObject* InterfaceKit::MakeElement(const std::string& name, Transform& parent, const Box& box) {
    GameObject* o = GameObject::Create(name, &parent);
    Place(*o, box);
    return o;
}

engine::Image* InterfaceKit::MakePanel(const std::string& name, Transform& parent, const Box& box, const Color& color,
                                       bool blocksPointer) {
    // MakeImage leaves pointer hits off, so the flag has to be set after it.
    engine::Image* image = MakeImage(name, parent, box, SPRITE_PANEL, color);
    // A panel under a pointer keeps the touch from reaching the game behind it.
    image->raycastTarget = blocksPointer;
    return image;
}

InterfaceKit::LabelStyle InterfaceKit::Label(int size, const Color& color, engine::TextAnchor alignment) {
    LabelStyle s;
    s.size = size;
    s.color = color;
    s.alignment = alignment;
    return s;
}

// Only colour, label and icon are set; the sprite, the white icon colour and the absence of a pop
// effect come from ButtonStyle's defaults.
InterfaceKit::ButtonStyle InterfaceKit::Look(const Color& color, int size, const std::string& icon) {
    ButtonStyle s;
    s.color = color;
    s.label = Label(size);
    s.icon = icon;
    return s;
}

engine::Image* InterfaceKit::MakeBackdrop(const std::string& name, Transform& parent, const Color& color) {
    engine::Image* image = MakePanel(name, parent, Box::Fill(), color, true);
    image->SetSprite("");
    return image;
}

engine::Image* InterfaceKit::MakeImage(const std::string& name, Transform& parent, const Box& box,
                                       const std::string& sprite, const Color& color) {
    GameObject* o = MakeElement(name, parent, box);
    auto* image = o->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Decorations must not catch touches meant for what lies behind them; a caller that needs hits
    // turns this back on.
    image->raycastTarget = false;
    return image;
}

engine::Text* InterfaceKit::MakeLabel(const std::string& name, Transform& parent, const Box& box,
                                      const std::string& text, const LabelStyle& style) {
    GameObject* o = MakeElement(name, parent, box);
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(style.size);
    t->alignment = style.alignment;
    t->SetColor(style.color);
    t->raycastTarget = false;
    return t;
}

// Puts the image and the button on one object, with the icon and label as its children. The icon
// layout reads the height from box.size.y, which is the real height only if the box's vertical
// anchors coincide, as with Box::At.
InterfaceKit::ButtonParts InterfaceKit::MakeButton(const std::string& name, Transform& parent, const Box& box,
                                                   const std::string& text, const ButtonStyle& style) {
    ButtonParts parts;
    parts.image = MakeImage(name, parent, box, style.sprite, style.color);
    // The button's own graphic has to receive the pointer, unlike a plain image.
    parts.image->raycastTarget = true;
    GameObject& o = parts.image->GetGameObject();
    parts.button = o.AddComponent<engine::Button>();
    parts.button->targetGraphic = parts.image;
    Box labelBox = Box::Fill(6.0f);
    if (!style.icon.empty()) {
        // A square icon at the left; the label takes the rest.
        const float side = box.size.y * 0.6f;
        // For a 200 x 60 button the side is 36 and the centre lies 30 from the left, so the icon
        // spans 12 to 48.
        Box iconBox = Box::At({0.0f, 0.5f}, {box.size.y * 0.5f, 0.0f}, {side, side});
        parts.icon = MakeImage("Icon", o.GetTransform(), iconBox, style.icon, style.iconColor);
        // In the same 200 x 60 button the label narrows from 188 to 128 and its centre moves right
        // by 30. It then runs from 66 to 194, past the icon and still 6 from the right edge.
        labelBox.size.x -= box.size.y;
        labelBox.position.x = box.size.y * 0.5f;
    }
    parts.label = MakeLabel("Label", o.GetTransform(), labelBox, text, style.label);
    if (style.popScale) parts.pop = o.AddComponent<PopScale>();
    return parts;
}

// Nests the fill image inside the back image, whose object is the bar's root. The default inset of
// 3 leaves a 94 x 6 fill in a 100 x 12 bar.
InterfaceKit::FillBarParts InterfaceKit::MakeFillBar(const std::string& name, Transform& parent, const Box& box,
                                                     const FillBarStyle& style) {
    FillBarParts parts;
    parts.back = MakeImage(name, parent, box, SPRITE_BAR, style.back);
    parts.root = &parts.back->GetGameObject();
    parts.fill = MakeImage("Fill", parts.root->GetTransform(), Box::Fill(style.inset), SPRITE_BAR, style.fill);
    // The bar shows its value through the fill amount, so the rectangle keeps its full size
    // whatever the value.
    parts.fill->type = engine::ImageType::Filled;
    parts.fill->fillMethod = engine::FillMethod::Horizontal;
    parts.fill->fillOrigin = 0;
    parts.fill->SetFillAmount(style.value);
    if (style.animated) {
        parts.animation = parts.root->AddComponent<UIFillAnimation>();
        parts.animation->imageFill = parts.fill;
        // Current and target both start at the value already shown, so the animation begins with
        // no difference to close.
        parts.animation->currentValue = style.value;
        parts.animation->targetValue = style.value;
    }
    return parts;
}

// The style's inset counts in canvas units, so 3 means 0.03 world units here: a 1 x 0.12 bar is
// laid out as 100 x 12 and its fill measures 0.94 x 0.06. The returned root is the bar inside the
// canvas, not the canvas object itself.
InterfaceKit::FillBarParts InterfaceKit::MakeWorldBar(const std::string& name, Transform& parent,
                                                      const glm::vec3& localPosition, const glm::vec2& size,
                                                      const FillBarStyle& style) {
    engine::Canvas* canvas = MakeWorldCanvas(name, parent, localPosition, size);
    return MakeFillBar("Bar", canvas->GetTransform(), Box::Fill(), style);
}

engine::Text* InterfaceKit::MakeLabel(const std::string& name, Transform& parent, const Box& box,
                                      const std::string& text) {
    return MakeLabel(name, parent, box, text, LabelStyle{});
}

InterfaceKit::ButtonParts InterfaceKit::MakeButton(const std::string& name, Transform& parent, const Box& box,
                                                   const std::string& text) {
    return MakeButton(name, parent, box, text, ButtonStyle{});
}
