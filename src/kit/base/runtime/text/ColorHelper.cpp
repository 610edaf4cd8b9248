/*
 * Looks up fixed colours by index or digit and turns colours into eight-digit hex texts and
 * rich-text tags.
 */
#include "kit/base/runtime/text/ColorHelper.h"

#include "engine/core/Arithmetic.h"
#include "kit/base/runtime/text/Format.h"

#include <array>

namespace OrvenKit::ColorHelper {
namespace {

// In the order of `ColorIndex`, so entries must move together with the enum. `Default` comes first
// and shares white with `White`.
constexpr std::array<Color, 11> kIndexColors = {
    Color::White(), Color::Black(), Color::White(),   Color::Gray(),        Color::Red(),   Color::Green(),
    Color::Blue(),  Color::Cyan(),  Color::Magenta(), Color32(255, 235, 4), Color::Clear(),
};

// In the order of `ColorNumber`. The last two, gold and silver, are out of reach for
// `GetNumberColor`, whose remainder is 9 at most.
constexpr std::array<Color32, 12> kNumberColors = {{{0, 0, 0},
                                                    {139, 69, 19},
                                                    {255, 0, 0},
                                                    {255, 140, 0},
                                                    {255, 255, 0},
                                                    {0, 255, 0},
                                                    {0, 0, 255},
                                                    {238, 130, 238},
                                                    {128, 128, 128},
                                                    {255, 255, 255},
                                                    {255, 215, 0},
                                                    {192, 192, 192}}};

std::array<std::string, kIndexColors.size()> IndexColorTexts(std::string_view format)
{
    std::array<std::string, kIndexColors.size()> texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = StringUtils::Format(format, EncodeColor32(kIndexColors[i]));
    }
    return texts;
}

} // namespace

const std::string& GetColorHTML(ColorIndex index)
{
    // Built once, on the first call, so the returned reference stays valid between calls.
    static const auto tags = IndexColorTexts("<color=#{0}>");
    return tags.at(static_cast<size_t>(index));
}

const std::string& GetColorHEX(ColorIndex index)
{
    static const auto codes = IndexColorTexts("{0}");
    return codes.at(static_cast<size_t>(index));
}

Color GetColor(ColorNumber n)
{
    return kNumberColors.at(static_cast<size_t>(n));
}

Color GetNumberColor(int32_t n)
{
    // 27 leaves 7, which is violet. A negative remainder, such as -3 for -13, becomes a huge index
    // and throws in `GetColor`.
    return GetColor(static_cast<ColorNumber>(n % 10));
}

int32_t ColorToInt(Color c)
{
    const auto channel = [](float value) { return RoundToInt(value * 255); };
    // Opaque red gives 255 << 24 | 255, which is 0xFF0000FF and negative as an `int32_t`; `X8`
    // still prints it as "FF0000FF".
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

std::string DecimalToHex32(int32_t num)
{
    return StringUtils::Format("{0:X8}", num);
}

std::string EncodeColor32(Color c)
{
    return DecimalToHex32(ColorToInt(c));
}

} // namespace OrvenKit::ColorHelper
