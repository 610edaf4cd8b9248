/*
 * Shrinks pictures and recolours their clear pixels, treating alpha as how much a colour counts.
 * Halved builds a new picture from blocks of two by two pixels through AverageOfFour, while
 * BleedEdges works in place and leaves every alpha as it was.
 */
#include "engine/render/image/Filters.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

Color32 AverageOfFour(const std::array<Color32, 4>& pixels)
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
    for (const Color32 pixel : pixels) {
        red += pixel.r * pixel.a;
        green += pixel.g * pixel.a;
        blue += pixel.b * pixel.a;
        alpha += pixel.a;
    }
    // With no alpha there is nothing to divide by, so the first pixel stands for all four.
    if (alpha == 0) {
        return pixels[0];
    }
    // Adding half the weight rounds to nearest: one opaque red pixel among three clear ones keeps
    // red 255, with alpha (255 + 2) / 4 = 64.
    const auto rounded = [](int32_t sum, int32_t weight) { return static_cast<uint8_t>((sum + weight / 2) / weight); };
    return {rounded(red, alpha), rounded(green, alpha), rounded(blue, alpha), rounded(alpha, 4)};
}

} // namespace

Bitmap Halved(const Bitmap& image)
{
    Bitmap half(std::max(image.width() / 2, 1), std::max(image.height() / 2, 1));
    // A picture one pixel wide has no right neighbour, so its column is read twice. An odd last
    // column of a wider one is dropped: 5 becomes 2.
    const size_t step = image.width() > 1 ? 1 : 0;
    for (int32_t y = 0; y < half.height(); ++y) {
        const auto upper = image.Row(2 * y);
        const auto lower = image.Row(std::min(2 * y + 1, image.height() - 1));
        size_t x = 0;
        for (Color32& pixel : half.Row(y)) {
            pixel = AverageOfFour({upper[x], upper[x + step], lower[x], lower[x + step]});
            x += 2;
        }
    }
    return half;
}

void BleedEdges(Bitmap& image)
{
    for (int32_t y = 0; y < image.height() && !image.empty(); ++y) {
        const auto row = image.Row(y);
        const std::array rows{row, image.Row(std::max(y - 1, 0)), image.Row(std::min(y + 1, image.height() - 1))};
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x].a != 0) {
                continue;
            }
            Color32 strongest = row[x];
            for (const auto& neighbours : rows) {
                for (size_t i = x > 0 ? x - 1 : 0; i < std::min(x + 2, row.size()); ++i) {
                    // Strictly greater, so on a tie the first found wins, the pixel's own row
                    // before those above and below.
                    strongest = neighbours[i].a > strongest.a ? neighbours[i] : strongest;
                }
            }
            // Alpha stays 0, so pixels visited later never take this borrowed colour for a visible
            // one, and colour spreads by one pixel only.
            row[x] = {strongest.r, strongest.g, strongest.b, 0};
        }
    }
}

} // namespace Engine
