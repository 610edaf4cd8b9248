#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

/// One glyph of a shaped run. Lengths are in ems.
struct ShapedGlyph {
    uint32_t id = 0;
    uint32_t character = 0; ///< Index, in the whole text, of the first character of its cluster.
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// One way to draw a glyph.
struct GlyphLook {
    uint32_t id = 0;
    uint16_t pixelSize = 0;
    uint8_t outlineQuarters = 0; ///< How far the shape is grown on every side, in quarters of a pixel.
    bool bold = false;

    auto operator<=>(const GlyphLook&) const = default;
};

/// The coverage of a glyph, top row first. `left` and `top` place its corner relative to the pen, y up.
struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<uint8_t> coverage;
};

/// One face of a font file: shapes text with HarfBuzz and draws glyphs with FreeType.
class FontFace {
public:
    /// Null when the bytes are not a scalable font or have no such face.
    static std::unique_ptr<FontFace> Open(std::span<const uint8_t> bytes, int32_t faceIndex);

    ~FontFace();

    /// Differs between all faces ever opened.
    uint32_t id() const { return m_id; }

    bool HasGlyph(char32_t code) const;

    /// Appends the glyphs of the characters `begin` to `end` of `text`.
    void Shape(std::u32string_view text, size_t begin, size_t end, std::vector<ShapedGlyph>& glyphs) const;

    GlyphBitmap Rasterize(const GlyphLook& look) const;
    /// Draws into `bitmap`, whose coverage keeps its room from one glyph to the next; empty when there is nothing to
    /// draw.
    void Rasterize(const GlyphLook& look, GlyphBitmap& bitmap) const;

private:
    struct Handles;

    explicit FontFace(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
    uint32_t m_id;
};

} // namespace Engine
