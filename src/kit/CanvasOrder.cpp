/*
 * Numbers canvases by list position; a dead reference is skipped but still uses up its number.
 */
#include "kit/CanvasOrder.h"

void CanvasOrder::Sort() {
    for (size_t i = 0; i < canvases.size(); ++i)
        if (engine::Canvas* c = canvases[i].Get()) c->sortingOrder = static_cast<int>(i);
}
