/*
 * Steps or sets an index through Wrap and redraws the text after each change; listeners hear of it
 * only on OnSelect.
 */
#include "kit/UINumberSelect.h"

#include <string>

void UINumberSelect::Start() { RefreshNumberText(); }

// A true modulo: an index never goes negative, whatever is asked.
int UINumberSelect::Wrap(int value) const {
    if (maxIndex <= 0) return value;
    const int r = value % maxIndex;
    // The remainder takes the dividend's sign: with maxIndex 5, -2 stays -2 and becomes 3 here.
    return r < 0 ? r + maxIndex : r;
}

void UINumberSelect::IncNumber() {
    current = Wrap(current + 1);
    RefreshNumberText();
}

void UINumberSelect::DecNumber() {
    // With maxIndex 5, index 0 gives 4.
    current = Wrap(current + maxIndex - 1);
    RefreshNumberText();
}

void UINumberSelect::ChangeNumber(int x) {
    current = Wrap(x);
    RefreshNumberText();
}

// Listeners get the zero-based index: 2 while the text shows 3.
void UINumberSelect::OnSelect() { onSelectNumber.Invoke(current); }

void UINumberSelect::RefreshNumberText() {
    if (engine::Text* t = numberText.Get()) t->SetText(std::to_string(current + 1));
}
