/*
 * Appends each address to a bounded list, dropping the oldest at 64.
 */
#include "engine/platform/LocalUrlOpener.h"

namespace engine {

bool LocalUrlOpener::OpenChecked(const std::string& url) {
    if (opened.size() >= MAX_KEPT) opened.erase(opened.begin());
    opened.push_back(url);
    return true;
}

}  // namespace engine
