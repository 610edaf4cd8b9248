#pragma once

#include "engine/render/textures/BitmapFont.h"
#include "sprites/quads/DrawingMeshRendererGroup.h"

namespace GOUtility {

/// Quads a floating text may have, its badge included.
constexpr int32_t MaxCharacterPerUnit = 6;
constexpr int32_t MaxVertexCountPerUnit = 4 * MaxCharacterPerUnit;

/// A laid-out text, in units around its centre.
struct TextQuads {
    std::span<const MeshVertex> view() const { return std::span(vertices).first(vertexCount); }

    std::array<MeshVertex, MaxVertexCountPerUnit> vertices;
    int32_t vertexCount = 0;
};

/// A font's ASCII glyphs, by code.
class FontData {
public:
    /// In a text, this character puts its glyph behind the others, half as large again as they are.
    static constexpr char kBadge = '`';
    static constexpr float UnitsPerPixel = 0.01F;

    /// The font must have glyphs.
    explicit FontData(const BitmapFont& font);

    /// A space, or a character that the font lacks, is a blank as wide as the font's first glyph.
    TextQuads Layout(std::string_view text, Color32 color) const;

private:
    const BitmapGlyph& GlyphOf(char character) const;
    void PlaceBadge(Vector2 textSize, std::span<MeshVertex> quad) const;

    std::array<BitmapGlyph, 127> m_characters;
    BitmapGlyph m_blank;
};

/// A glyph's box in pixels, with the pen at the origin.
inline Rect BoxOf(const BitmapGlyph& glyph)
{
    return Rect::MinMax(Vector2(glyph.minX, glyph.minY), Vector2(glyph.maxX, glyph.maxY));
}

} // namespace GOUtility
