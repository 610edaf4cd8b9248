/*
 * Turns a short text into quads centred on the origin, using a glyph table filled once from the
 * font. Layout looks characters up through GlyphOf, sets them along a pen, centres them, and
 * leaves the badge to PlaceBadge.
 */
#include "sprites/texts/FontData.h"

#include "sprites/quads/Quads.h"

namespace GOUtility {

FontData::FontData(const BitmapFont& font) : m_blank(font.glyphs().front())
{
    // The blank keeps the first glyph's box and advance. Its code of -1 marks a character that the
    // font lacks, which Layout relies on for the badge.
    m_blank.code = -1;
    m_blank.uv = {};
    for (int32_t code = 0; code < std::ssize(m_characters); ++code) {
        const BitmapGlyph* glyph = font.FindGlyph(code);
        m_characters[code] = glyph ? *glyph : m_blank;
    }
}

const BitmapGlyph& FontData::GlyphOf(char character) const
{
    // The cast makes bytes above 127 positive, so they fail the range test instead of indexing
    // below the table.
    const auto code = static_cast<uint8_t>(character == ' ' ? 0 : character);
    return code < m_characters.size() ? m_characters[code] : m_blank;
}

TextQuads FontData::Layout(std::string_view text, Color32 color) const
{
    // Without a badge glyph, the character is laid out as a blank like any other. Only the first
    // badge is special.
    const size_t badgeAt = GlyphOf(kBadge).code >= 0 ? text.find(kBadge) : text.npos;
    // The badge's quad comes first: in "`12" it takes vertices 0 to 3, and the digits 4 to 11. It
    // uses up one of the six quads, leaving five for glyphs.
    const int32_t firstGlyphVertex = badgeAt == text.npos ? 0 : 4;
    TextQuads quads{.vertexCount = firstGlyphVertex};
    const std::span vertices(quads.vertices);

    Vector2 pen;
    for (size_t i = 0; i < text.size() && quads.vertexCount < MaxVertexCountPerUnit; ++i) {
        if (text[i] == '\n') {
            pen = {0, pen.y - BoxOf(m_characters[0]).height * UnitsPerPixel};
        } else if (i != badgeAt) {
            const BitmapGlyph& glyph = GlyphOf(text[i]);
            const Rect box = BoxOf(glyph);
            const Rect area(pen + box.min() * UnitsPerPixel, box.size() * UnitsPerPixel);
            WriteQuad(vertices.subspan(quads.vertexCount), area, glyph.uv, color);
            quads.vertexCount += 4;
            pen.x += static_cast<float>(glyph.advance) * UnitsPerPixel;
        }
    }

    const auto glyphVertices = vertices.subspan(firstGlyphVertex, quads.vertexCount - firstGlyphVertex);
    // A badge alone has no box to be sized by, and is not shown.
    if (glyphVertices.empty()) {
        return {};
    }
    // The badge's vertices are still unwritten and are kept out of these bounds.
    const Bounds bounds = BoundsOf(glyphVertices);
    for (MeshVertex& vertex : glyphVertices) {
        vertex.position -= bounds.center;
    }
    if (badgeAt != text.npos) {
        PlaceBadge(bounds.size().xy(), vertices);
    }
    return quads;
}

void FontData::PlaceBadge(Vector2 textSize, std::span<MeshVertex> quad) const
{
    constexpr float kBadgeScale = 1.5F;
    const BitmapGlyph& badge = GlyphOf(kBadge);
    const float aspect = BoxOf(badge).width / BoxOf(badge).height;
    const bool isWider = textSize.x / textSize.y > aspect;
    const Vector2 size = isWider ? Vector2(textSize.x, textSize.x * aspect) : Vector2(textSize.y / aspect, textSize.y);
    // The rectangle is centred on the origin, as the glyphs now are: a size of 2 runs from -1.5 to
    // 1.5. White keeps the text's colour off the badge.
    WriteQuad(quad, Rect(size * (-kBadgeScale / 2), size * kBadgeScale), badge.uv, Color::White());
}

} // namespace GOUtility
