/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, which convert into
 * each other implicitly. The operators on Color work on all four channels and never clamp, so
 * results may leave the 0 to 1 range until a conversion to Color32 brings them back. Blending and
 * comparison are free functions on Color.
 */
#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Channels from 0 to 1, not premultiplied. Transparent black by default.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    // Alpha defaults to 1 here but to 0 in the default constructor, so Color(0, 0, 0) is opaque
    // black while Color() is transparent.
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    // Explicit, so that a vector does not turn into a colour unnoticed.
    constexpr explicit Color(Vector4 v) : Color(v.x, v.y, v.z, v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color Clear() { return {}; }
    static constexpr Color White() { return {1, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0}; }
    static constexpr Color Green() { return {0, 1, 0}; }
    static constexpr Color Blue() { return {0, 0, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0}; }
    static constexpr Color Cyan() { return {0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1}; }

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common colour name such as "red".
    static std::optional<Color> Parse(std::string_view text);
    /// "RRGGBBAA" or "RRGGBB", in upper case.
    std::string ToHex(bool withAlpha = true) const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const Color&) const = default;
    // Alpha is added too: White() + White() has an alpha of 2.
    constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    // Multiplies channel by channel, as for a tint; White() leaves the other colour unchanged.
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Fades alpha along with the rest; follow with WithAlpha to keep the old opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator*=(Color c) { return *this = *this * c; }
};

/// A colour of one byte a channel.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Clamps each channel and rounds half to even; NaN gives 0.
    Color32(Color color);
    // Dividing by 255 maps the full byte to exactly 1, and converting back restores the same byte.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr bool operator==(const Color32&) const = default;
};

constexpr Color LerpUnclamped(Color from, Color to, float t)
{
    // Values of `t` outside 0 to 1 extrapolate: from 0.2 to 0.6 with `t` 1.5 gives 0.8.
    return from + (to - from) * t;
}

/// `t` is clamped to [0, 1].
constexpr Color Lerp(Color from, Color to, float t)
{
    return LerpUnclamped(from, to, Math::Clamp01(t));
}

constexpr bool Approximately(Color a, Color b)
{
    // Alpha takes part, so colours that differ only in opacity are not approximately equal.
    return Approximately(Vector4(a), Vector4(b));
}

} // namespace Engine
