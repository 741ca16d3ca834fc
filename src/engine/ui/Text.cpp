/*
 * Stores a label's string and font size, calling Touch only when the stored value really changes.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string value) {
    if (text == value) return;
    text = std::move(value);
    Touch();
}

void Text::SetFontSize(int value) {
    const int v = value < 1 ? 1 : value;
    if (v == fontSize) return;
    fontSize = v;
    Touch();
}

}  // namespace engine
