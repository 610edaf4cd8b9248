/*
 * Stores ink multiplied by alpha and blends new ink into it. Draw works backwards: it finds the
 * area that the placed source covers, then for each pixel there looks up the matching place in the
 * source through Sample. Reading outside a surface gives clear ink and painting outside does
 * nothing, so callers need not check their coordinates.
 */
#include "pack/art/Surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Pack {
namespace {

constexpr int kMaxSamplesPerSide = 8;

Point Turn(Point point, float sine, float cosine)
{
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

} // namespace

float Point::Length() const
{
    return std::sqrt(Dot(*this));
}

Surface::Surface(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height) {}

Ink Surface::At(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_pixels[y * m_width + x] : Ink{};
}

void Surface::Paint(int x, int y, const Ink& ink, Blend blend)
{
    if (ink.a <= 0 || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    Ink& pixel = m_pixels[y * m_width + x];
    switch (blend) {
    case Blend::Over:
        // The ink already carries its alpha, so only what lies beneath is scaled.
        pixel = ink + pixel * (1 - ink.a);
        break;
    case Blend::Add: {
        const float alpha = ink.a + pixel.a * (1 - ink.a);
        const Ink sum = pixel + ink;
        // The channels are capped at the new alpha, the most that multiplied colours may hold.
        pixel = {std::min(sum.r, alpha), std::min(sum.g, alpha), std::min(sum.b, alpha), alpha};
        break;
    }
    case Blend::Inside:
        // The alpha works out to the pixel's own: ink.a * pixel.a + pixel.a * (1 - ink.a).
        pixel = ink * pixel.a + pixel * (1 - ink.a);
        break;
    case Blend::Erase:
        pixel = pixel * (1 - ink.a);
        break;
    }
}

void Surface::Draw(const Surface& source, const Placement& placement, Blend blend, float opacity)
{
    const Point scale = placement.scale;
    // The way back from pixel to source divides by the scale.
    if (scale.x == 0 || scale.y == 0) {
        return;
    }
    const float radians = placement.degrees * std::numbers::pi_v<float> / 180;
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);

    Point low = placement.to;
    Point high = placement.to;
    const Point size = source.centre() * 2;
    // A turned rectangle is bounded by its four corners, so these give the whole area to paint.
    for (const Point corner : {Point{}, Point{size.x, 0}, Point{0, size.y}, size}) {
        const Point offset = corner - placement.from;
        const Point placed = placement.to + Turn({offset.x * scale.x, offset.y * scale.y}, sine, cosine);
        low = {std::min(low.x, placed.x), std::min(low.y, placed.y)};
        high = {std::max(high.x, placed.x), std::max(high.y, placed.y)};
    }

    // A shrunken source is sampled several times a pixel, so that none of its detail is skipped.
    const float shrink = 1 / std::min(std::abs(scale.x), std::abs(scale.y));
    // The stronger shrink decides for both axes: a scale of 0.5 gives ceil(1.75) = 2 samples a
    // side. The quarter taken off keeps slight shrinking, such as 0.9, at one sample.
    const int samples = std::clamp(static_cast<int>(std::ceil(shrink - 0.25f)), 1, kMaxSamplesPerSide);
    const float step = 1 / static_cast<float>(samples);
    Fill(low, high, blend, [&](Point pixel) {
        Ink sum;
        for (int row = 0; row < samples; ++row) {
            for (int column = 0; column < samples; ++column) {
                const Point within = Point{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f} * step;
                // The negated sine undoes the turn. Placing scales first and turns second, so the
                // way back turns first and divides by the scale second.
                const Point turned = Turn(pixel + within - Point{0.5f, 0.5f} - placement.to, -sine, cosine);
                sum = sum + source.Sample(placement.from + Point{turned.x / scale.x, turned.y / scale.y});
            }
        }
        // There are samples squared terms, so the squared step makes their average.
        return sum * (opacity * step * step);
    });
}

Surface::Area Surface::Clip(Point low, Point high) const
{
    const auto within = [](float value, int limit) {
        // Clamped before the conversion, as a float too large for an int has no defined result.
        // The extra pixels below leave room for soft edges.
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
    };
    return {within(low.x - 1, m_width), within(low.y - 1, m_height), within(high.x + 2, m_width),
            within(high.y + 2, m_height)};
}

Ink Surface::Sample(Point point) const
{
    // Pixel centres lie at halves: x = 2.5 reads pixel 2 alone, and x = 3 mixes pixels 2 and 3
    // equally. At the border the clear outside is mixed in, which fades the edge.
    const Point corner{std::floor(point.x - 0.5f), std::floor(point.y - 0.5f)};
    const Point share = point - Point{0.5f, 0.5f} - corner;
    const int x = static_cast<int>(corner.x);
    const int y = static_cast<int>(corner.y);
    return Mix(Mix(At(x, y), At(x + 1, y), share.x), Mix(At(x, y + 1), At(x + 1, y + 1), share.x), share.y);
}

} // namespace Pack
