#pragma once

#include "engine/core/math/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

/// A picture in memory: 8-bit RGBA with straight alpha. Row 0 is the top one, as in image files.
class Bitmap {
public:
    static constexpr int32_t kMaxSide = 8192;

    Bitmap() = default;

    /// Throws when a side is negative or above kMaxSide.
    Bitmap(int32_t width, int32_t height, Color32 fill = {0, 0, 0, 0});

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }

    std::span<Color32> pixels() { return m_pixels; }
    std::span<const Color32> pixels() const { return m_pixels; }

    /// These throw outside the picture.
    std::span<Color32> Row(int32_t y);
    std::span<const Color32> Row(int32_t y) const;
    Color32& At(int32_t x, int32_t y);
    Color32 At(int32_t x, int32_t y) const;

    /// Replaces pixels with `source`, whose top left corner goes to (x, y). Throws unless it fits.
    void Paste(int32_t x, int32_t y, const Bitmap& source);

    void FlipVertically();

private:
    size_t IndexOf(int32_t x, int32_t y) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<Color32> m_pixels;
};

} // namespace Engine
