/*
 * Builds, addresses and edits pictures stored as one row-major array of pixels. Access by
 * coordinate goes through IndexOf, which holds the range check, so Row and At throw rather than
 * reach past the array. Paste and FlipVertically then work on the spans that Row gives.
 */
#include "engine/render/image/Bitmap.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

Bitmap::Bitmap(int32_t width, int32_t height, Color32 fill) : m_width(width), m_height(height)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument(fmt::format("An image cannot be {}x{} pixels.", width, height));
    }
    // A zero side is let through and leaves no pixels, though the other side keeps its value.
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

size_t Bitmap::IndexOf(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        throw std::out_of_range(fmt::format("Pixel ({}, {}) is outside a {}x{} image.", x, y, m_width, m_height));
    }
    return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
}

std::span<Color32> Bitmap::Row(int32_t y)
{
    return pixels().subspan(IndexOf(0, y), static_cast<size_t>(m_width));
}

std::span<const Color32> Bitmap::Row(int32_t y) const
{
    return pixels().subspan(IndexOf(0, y), static_cast<size_t>(m_width));
}

Color32& Bitmap::At(int32_t x, int32_t y)
{
    return m_pixels[IndexOf(x, y)];
}

Color32 Bitmap::At(int32_t x, int32_t y) const
{
    return m_pixels[IndexOf(x, y)];
}

void Bitmap::Paste(int32_t x, int32_t y, const Bitmap& source)
{
    if (source.empty()) {
        return;
    }
    // Subtracting the sizes, which kMaxSide bounds, cannot overflow, as x + source.m_width could
    // for a huge x.
    if (x < 0 || y < 0 || x > m_width - source.m_width || y > m_height - source.m_height) {
        throw std::out_of_range(fmt::format("{}x{} pixels at ({}, {}) do not fit a {}x{} image.", source.m_width,
                                            source.m_height, x, y, m_width, m_height));
    }
    for (int32_t row = 0; row < source.m_height; ++row) {
        std::ranges::copy(source.Row(row), Row(y + row).begin() + x);
    }
}

void Bitmap::FlipVertically()
{
    // An odd middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3. The empty test matters
    // for a picture of no width but some height, where Row would throw.
    for (int32_t y = 0; y < m_height / 2 && !empty(); ++y) {
        std::ranges::swap_ranges(Row(y), Row(m_height - 1 - y));
    }
}

} // namespace Engine
