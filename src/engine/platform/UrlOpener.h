#pragma once
// Opens an external address (the store page, the privacy policy) through a back end. Only
// https pages on a named host and the store's "market://details?id=<package>" pass the check;
// anything else is refused with a logged error and never reaches the back end. The default
// back end is local: it records the address and runs nothing, so no text ever becomes a
// command line. A platform build sets its own back end.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    static constexpr size_t MAX_URL_LENGTH = 2048;

    virtual ~UrlOpener() = default;
    // Called only with a checked address; false when the platform could not open it.
    virtual bool OpenChecked(const std::string& url) = 0;

    // Empty when the address may be opened, else why not.
    static std::string Check(std::string_view url);
    // True when the address passed the check and the back end took it.
    static bool Open(std::string_view url);
    // nullptr puts the local recording back end back.
    static void SetBackend(std::unique_ptr<UrlOpener> backend);
    static UrlOpener& Backend();
};

}  // namespace engine
