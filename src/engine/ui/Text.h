#pragma once
// A text label: the string, its font and size in canvas units, and its alignment inside the
// element's rectangle. Labels, counters and floating value texts use it.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    GraphicKind Kind() const override { return GraphicKind::Text; }
    std::string font = "DejaVuSans";
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    int GetFontSize() const { return fontSize; }
    void SetFontSize(int value);  // at least 1

private:
    std::string text;
    int fontSize = 14;
};

}  // namespace engine
