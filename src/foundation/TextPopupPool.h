#pragma once
// A pool of text labels for floating value texts ("+5"): Popup takes a free label,
// sets its text and activates it; the label's own animation deactivates it again.
#include <string>

#include "engine/ui/Text.h"
#include "foundation/SimplePool.h"

class TextPopupPool : public SimplePool<engine::Text> {
public:
    void Popup() { Popup(""); }
    void Popup(const std::string& newTxt);
};
