/*
 * Reworks a finished surface in place, mostly through its alpha, which serves as the silhouette.
 * Outline and Shadow build a second surface from that silhouette and slide it underneath, while
 * Tint, Refill and Recolour leave the alpha as it was. Colours are multiplied by alpha throughout,
 * so no channel may exceed it.
 */
#include "pack/art/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Pack::Effects {
namespace {

/// Three box blurs in a row are close to a bell curve.
constexpr int kBlurPasses = 3;

// Draws the surface over `back` and keeps the result, so `back` should have the same size.
void PutBehind(Surface& surface, Surface back)
{
    back.Draw(surface, {});
    surface = std::move(back);
}

/// Averages along the rows and swaps rows with columns, so that two calls blur both ways.
Surface BlurRowsAndFlip(const Surface& source, int radius)
{
    Surface flipped(source.height(), source.width());
    const float share = 1 / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < source.height(); ++y) {
        Ink sum;
        // A running sum: each step adds the pixel entering the window and subtracts the one
        // leaving it. Starting at -radius fills the window before column 0; Paint ignores those
        // early columns. With a radius of 1, column 0 gets a third of pixels 0 and 1, since
        // outside pixels read as clear.
        for (int x = -radius; x < source.width(); ++x) {
            sum = sum + source.At(x + radius, y) + source.At(x - radius - 1, y) * -1;
            flipped.Paint(y, x, sum * share);
        }
    }
    return flipped;
}

} // namespace

void Outline(Surface& surface, float width, const Ink& ink)
{
    struct Tap {
        int x, y;
        float slack;
    };
    std::vector<Tap> taps;
    const int reach = static_cast<int>(std::ceil(width));
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            const float slack = width - Point{static_cast<float>(x), static_cast<float>(y)}.Length();
            // Alpha adds at most 1 to the slack, so offsets further out could never cover
            // anything.
            if (slack > -1) {
                taps.push_back({x, y, slack});
            }
        }
    }

    Surface border(surface.width(), surface.height());
    border.Fill({}, surface.centre() * 2, Blend::Over, [&](Point pixel) {
        float covered = 0;
        for (auto tap = taps.begin(); tap != taps.end() && covered < 1; ++tap) {
            // A pixel's alpha tells how far into it the figure's edge lies. Faint haze is no edge.
            const float alpha = surface.At(static_cast<int>(pixel.x) + tap->x, static_cast<int>(pixel.y) + tap->y).a;
            // With a width of 2, a solid pixel at offset (2, 1) is 2.24 away, so its slack is
            // -0.24 and it covers 0.76. This keeps the border's rim smooth.
            covered = alpha > 0.25f ? std::max(covered, tap->slack + alpha) : covered;
        }
        return ink * std::min(covered, 1.0f);
    });
    PutBehind(surface, std::move(border));
}

void Shadow(Surface& surface, Point offset, int blur, const Ink& ink)
{
    Surface shadow(surface.width(), surface.height());
    shadow.Draw(surface, {.to = offset});
    for (Ink& pixel : shadow.pixels()) {
        // Only the alpha of the copy is used; its colours give way to the ink.
        pixel = ink * pixel.a;
    }
    Blur(shadow, blur);
    PutBehind(surface, std::move(shadow));
}

void Tint(Surface& surface, const Ink& ink)
{
    // Inside leaves each pixel's alpha unchanged, so clear parts stay clear.
    surface.Fill({}, surface.centre() * 2, Blend::Inside, [&](Point) { return ink; });
}

void Refill(Surface& surface, const Gradient& fill)
{
    Surface filled(surface.width(), surface.height());
    // Painted into a fresh surface, because the old alpha is still being read.
    filled.Fill({}, surface.centre() * 2, Blend::Over, [&](Point pixel) {
        return fill.At(pixel) * surface.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).a;
    });
    surface = std::move(filled);
}

void Recolour(Surface& surface, float degrees, float saturation)
{
    // A turn about the grey axis of the colour cube.
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float kept = std::cos(radians) * saturation;
    // Together with the cosine this is the rotation written out per channel. Pure red turned by
    // 120 degrees has a grey of 1/3, kept -0.5 and crossed 0.5, which gives red 0, green 1 and
    // blue 0.
    const float crossed = std::sin(radians) * std::numbers::inv_sqrt3_v<float> * saturation;
    for (Ink& pixel : surface.pixels()) {
        const float grey = (pixel.r + pixel.g + pixel.b) / 3;
        const auto channel = [&](float own, float difference) {
            return std::min(std::max(grey + (own - grey) * kept + difference * crossed, 0.0f), pixel.a);
        };
        pixel = {channel(pixel.r, pixel.b - pixel.g), channel(pixel.g, pixel.r - pixel.b),
                 channel(pixel.b, pixel.g - pixel.r), pixel.a};
    }
}

void Blur(Surface& surface, int radius)
{
    if (radius <= 0) {
        return;
    }
    for (int pass = 0; pass < 2 * kBlurPasses; ++pass) {
        // The radius is shared among the passes and rounded up, so 10 becomes three passes of 4.
        // Each pass needs two calls, and the even total also restores the orientation.
        surface = BlurRowsAndFlip(surface, (radius + kBlurPasses - 1) / kBlurPasses);
    }
}

} // namespace Pack::Effects
