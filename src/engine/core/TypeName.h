#pragma once
// The unqualified name of a type, as logs and generated object names show it.
#include <string_view>

namespace engine {

template <typename T>
constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    const size_t start = p.find("T = ") + 4;
    size_t end = p.find_first_of(";]", start);
    std::string_view full = p.substr(start, end - start);
    // Drop template arguments, then namespaces.
    if (const size_t lt = full.find('<'); lt != std::string_view::npos) full = full.substr(0, lt);
    if (const size_t colon = full.rfind("::"); colon != std::string_view::npos) full = full.substr(colon + 2);
    return full;
}

}  // namespace engine
