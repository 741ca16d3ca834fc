#pragma once
// The URL opener's local back end: keeps the addresses it was asked to open, in order, and
// opens nothing (there is no browser or store here). The console and tests read the list.
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class LocalUrlOpener final : public UrlOpener {
public:
    static constexpr size_t MAX_KEPT = 64;  // the oldest go first

    bool OpenChecked(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened; }
    void Clear() { opened.clear(); }

private:
    std::vector<std::string> opened;
};

}  // namespace engine
