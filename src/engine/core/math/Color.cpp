/*
 * Converts colours to and from text, and float channels to bytes. Parse strips the '#' or looks up
 * a name, and both paths end in ParseDigits, which builds a Color32 that converts to Color. ToHex
 * and the Color32 constructor share ToByte, so they round alike.
 */
#include "engine/core/math/Color.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"

#include <utility>

namespace Engine {

namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "0FF"},      {"black", "000"},     {"blue", "00F"},      {"brown", "A52A2A"}, {"cyan", "0FF"},
    {"fuchsia", "F0F"},   {"gray", "808080"},   {"green", "008000"},  {"grey", "808080"},  {"lime", "0F0"},
    {"magenta", "F0F"},   {"maroon", "800000"}, {"navy", "000080"},   {"olive", "808000"}, {"orange", "FFA500"},
    {"purple", "800080"}, {"red", "F00"},       {"silver", "C0C0C0"}, {"teal", "008080"},  {"white", "FFF"},
    {"yellow", "FF0"},
};

std::optional<Color> ParseDigits(std::string_view digits)
{
    // Up to four digits mean one per channel, more mean two. Five digits thus fail the test for 6
    // or 8.
    const size_t width = digits.size() <= 4 ? 1 : 2;
    if ((digits.size() != 3 * width && digits.size() != 4 * width) ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return std::nullopt;
    }
    // Multiplying by 0x11 repeats a single digit, so 8 becomes 0x88. With no alpha digits the
    // substring is empty and the channel falls back to 255, opaque.
    const auto channel = [&](size_t index) -> uint8_t {
        const auto value = Text::ParseInteger<uint8_t>(digits.substr(index * width, width), 16);
        return value ? *value * (width == 1 ? 0x11 : 1) : 255;
    };
    return Color32(channel(0), channel(1), channel(2), channel(3));
}

uint8_t ToByte(float channel)
{
    // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(RoundToInt(Math::Clamp01(channel) * 255));
}

} // namespace

std::optional<Color> Color::Parse(std::string_view text)
{
    if (text.starts_with('#')) {
        return ParseDigits(text.substr(1));
    }
    for (const auto& [name, digits] : kNamedColors) {
        if (Text::EqualsIgnoreCase(name, text)) {
            return ParseDigits(digits);
        }
    }
    return std::nullopt;
}

std::string Color::ToHex(bool withAlpha) const
{
    std::string bytes;
    for (const float channel : {r, g, b, a}) {
        bytes += static_cast<char>(ToByte(channel));
    }
    // Alpha is the last byte, so keeping three drops it.
    return Text::ToUpper(Text::ToHex(bytes.substr(0, withAlpha ? 4 : 3)));
}

Color32::Color32(Color color) : Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

} // namespace Engine
