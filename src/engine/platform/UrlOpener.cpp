/*
 * Screens an address before a back end gets to see it. Open asks Check, which picks the web page
 * or store rules by prefix and answers with a reason, empty meaning accepted. A refusal is logged
 * and ends there; otherwise the address goes to the back end in one process-wide slot.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/LocalUrlOpener.h"

namespace engine {
namespace {

constexpr std::string_view HTTPS = "https://";
constexpr std::string_view STORE = "market://details?id=";

// Built on first use. The reference to the pointer itself lets SetBackend swap what it holds.
std::unique_ptr<UrlOpener>& Slot() {
    static std::unique_ptr<UrlOpener> backend = std::make_unique<LocalUrlOpener>();
    return backend;
}

// The cast matters: isalnum is undefined for negative values, which a plain char may hold.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Characters a page address may hold after its host (RFC 3986 unreserved, reserved, '%').
bool IsPathChar(char c) {
    static constexpr std::string_view OTHERS = "-._~:/?#[]@!$&'()*+,;=%";
    return IsAlnum(c) || OTHERS.find(c) != std::string_view::npos;
}

// The host runs up to the first '/', '?' or '#'. For "a.b/c" the host is "a.b" and "/c" is tested
// as the path; with no such mark the whole rest is the host.
std::string CheckHttps(std::string_view rest) {
    const size_t end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, end);
    if (host.empty()) return "the address names no host";
    bool dot = false;
    // A port or a user part is refused here too, since ':' and '@' are outside the set.
    for (const char c : host) {
        if (c == '.') {
            dot = true;
        } else if (!IsAlnum(c) && c != '-') {
            return "the host may hold only letters, digits, '-' and '.'";
        }
    }
    // front() and back() rely on the empty host having been turned away above.
    if (!dot || host.front() == '.' || host.back() == '.') return "the host is not a domain name";
    if (end != std::string_view::npos)
        for (const char c : rest.substr(end))
            if (!IsPathChar(c)) return "the address holds a character that must be escaped";
    return {};
}

std::string CheckStore(std::string_view package) {
    if (package.empty()) return "the store address names no package";
    for (const char c : package)
        if (!IsAlnum(c) && c != '.' && c != '_') return "a package name holds only letters, digits, '.' and '_'";
    return {};
}

}  // namespace

std::string UrlOpener::Check(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > MAX_URL_LENGTH) return "the address is longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
    if (url.starts_with(HTTPS)) return CheckHttps(url.substr(HTTPS.size()));
    if (url.starts_with(STORE)) return CheckStore(url.substr(STORE.size()));
    return "only https pages and the store's details page are opened";
}

bool UrlOpener::Open(std::string_view url) {
    const std::string why = Check(url);
    if (!why.empty()) {
        // The address may be junk of any length: show only its start, printable.
        std::string shown(url.substr(0, 80));
        // A line break in the address would otherwise split the log entry. The cast keeps bytes
        // from 0x80 up from counting as negative, and so as control characters.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        Log::Error("Open URL refused '" + shown + "': " + why + ".");
        return false;
    }
    return Backend().OpenChecked(std::string(url));
}

// The former back end is destroyed here, so a reference taken earlier from Backend() must not be
// used afterwards.
void UrlOpener::SetBackend(std::unique_ptr<UrlOpener> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<LocalUrlOpener>();
}

UrlOpener& UrlOpener::Backend() { return *Slot(); }

}  // namespace engine
