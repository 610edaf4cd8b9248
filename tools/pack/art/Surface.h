#pragma once

#include <vector>

namespace Pack {

/// A colour whose channels are already multiplied by its alpha, so that colours can be averaged and layered.
struct Ink {
    float r = 0, g = 0, b = 0, a = 0;

    Ink operator+(const Ink& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    Ink operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

inline Ink Mix(const Ink& from, const Ink& to, float amount)
{
    return from * (1 - amount) + to * amount;
}

/// A place in a picture, in pixels from its top left corner.
struct Point {
    float x = 0, y = 0;

    Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
    Point operator*(float factor) const { return {x * factor, y * factor}; }
    float Dot(const Point& other) const { return x * other.x + y * other.y; }
    float Length() const;
};

enum class Blend {
    Over,
    Add,
    Inside, ///< Paints only where something is painted already.
    Erase,
};

/// Puts the point `from` of one surface on the point `to` of another, scaled and then turned clockwise about it.
struct Placement {
    Point from;
    Point to;
    Point scale{1, 1};
    float degrees = 0;
};

/// What pictures are painted on. Row 0 is the top.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Point centre() const { return Point{static_cast<float>(m_width), static_cast<float>(m_height)} * 0.5f; }
    std::vector<Ink>& pixels() { return m_pixels; }

    /// Clear outside the surface.
    Ink At(int x, int y) const;

    /// Does nothing outside the surface.
    void Paint(int x, int y, const Ink& ink, Blend blend = Blend::Over);

    /// Calls `inkAt` with the centre of each pixel between two corners, and paints what it answers.
    template <class InkAt>
    void Fill(Point low, Point high, Blend blend, const InkAt& inkAt)
    {
        const Area area = Clip(low, high);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                Paint(x, y, inkAt(Point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), blend);
            }
        }
    }

    void Draw(const Surface& source, const Placement& placement, Blend blend = Blend::Over, float opacity = 1);

private:
    struct Area {
        int left, top, right, bottom;
    };

    Area Clip(Point low, Point high) const;
    Ink Sample(Point point) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Ink> m_pixels;
};

} // namespace Pack
