#pragma once
// Positional formatting with "{0}", "{1}" placeholders, as the game's texts are written.
// "{{" and "}}" stand for literal braces. A char prints as itself, a null C string as nothing.
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {
std::string ToText(int64_t v);
std::string ToText(uint64_t v);
std::string ToText(double v);
inline std::string ToText(std::string_view v) { return std::string(v); }
std::string FormatArgs(std::string_view pattern, const std::string* args, size_t count);

template <typename T>
std::string Arg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, char>) return std::string(1, v);
    else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        return v ? std::string(v) : std::string();
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return ToText(static_cast<int64_t>(v));
    else if constexpr (std::is_integral_v<T>) return ToText(static_cast<uint64_t>(v));
    else if constexpr (std::is_floating_point_v<T>) return ToText(static_cast<double>(v));
    else if constexpr (std::is_enum_v<T>) return ToText(static_cast<int64_t>(v));
    else return ToText(std::string_view(v));
}
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {detail::Arg(args)..., std::string()};
    return detail::FormatArgs(pattern, texts, sizeof...(Args));
}

}  // namespace engine
