#pragma once
// FNV-1a, 64 bits: a quick fingerprint of bytes (layout changes, state hashes, names).
// Not for anything an adversary picks.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a {
public:
    static constexpr uint64_t OFFSET = 1469598103934665603ULL;
    static constexpr uint64_t PRIME = 1099511628211ULL;

    void AddBytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * PRIME;
    }
    // The object's bytes: for plain values without padding.
    template <typename T>
    void Add(const T& v) {
        AddBytes(&v, sizeof v);
    }
    // Length first, so "ab"+"c" and "a"+"bc" differ.
    void AddText(std::string_view s) {
        Add(s.size());
        AddBytes(s.data(), s.size());
    }
    uint64_t Value() const { return value; }

    static uint64_t Of(std::string_view s) {
        Fnv1a f;
        f.AddBytes(s.data(), s.size());
        return f.value;
    }

private:
    uint64_t value = OFFSET;
};

}  // namespace engine
