/*
 * Declares a four-component integer vector with equality, a hash and text output.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct Vector4Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;

    constexpr Vector4Int() = default;
    // Explicit, so a lone integer never silently becomes a vector.
    constexpr explicit Vector4Int(int32_t x) : x(x) {}
    constexpr Vector4Int(int32_t x, int32_t y, int32_t z = 0, int32_t w = 0) : x(x), y(y), z(z), w(w) {}

    static constexpr Vector4Int Zero() { return {}; }

    /// Throws std::out_of_range outside 0 to 3.
    int32_t operator[](int32_t index) const;
    constexpr bool operator==(const Vector4Int&) const = default;
    // The shift drops the low two bits of z, so z values 0 to 3 collide.
    constexpr int32_t GetHashCode() const { return x ^ (y << 2) ^ (z >> 2) ^ (w << 4); }
    std::string ToString() const;
};

} // namespace Engine
