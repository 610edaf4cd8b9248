/*
 * Turns a label's text into quads in three stages: parsing and shaping, kept until MarkTextDirty
 * clears the flag; arranging in the node's rectangle, done at each call of layout(); and building
 * the mesh, one coat after another. The preferred sizes need the first stage only. The coats read
 * the pens and the scale that arranging leaves, so BuildMesh calls layout() before it adds them.
 * Glyph images come from the shared GlyphAtlas.
 */
#include "engine/ui/text/Label.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/textures/SpriteAtlas.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Engine {
namespace {

/// Glyphs are not snapped to pixels, so small ones are made larger than they are shown to keep their edges sharp.
constexpr float kSmallPixelSize = 32;
constexpr float kSmallOversampling = 1.5f;
constexpr int32_t kLargestPixelSize = 256;

constexpr float kItalicSlant = 0.2f;

/// How far a sprite hangs below the baseline, in ems.
constexpr float kSpriteDrop = 0.14f;

uint64_t g_shapingCount = 0;

// Shown at 20, a glyph is drawn at 30 pixels; at 40, at 40; at 300, at 256. The lower bound of 1
// also keeps AddGlyph from dividing by zero.
uint16_t PixelSizeFor(float shownSize)
{
    const float size = shownSize < kSmallPixelSize ? shownSize * kSmallOversampling : shownSize;
    return static_cast<uint16_t>(Math::Clamp(RoundToInt(size), 1, kLargestPixelSize));
}

} // namespace

ENGINE_REGISTER(Label)
{
    type.Field("text", &Label::m_text);
    type.Field("font", &Label::m_font).Optional();
    type.Field("fontSize", &Label::m_fontSize);
    type.Field("bold", &Label::m_bold);
    type.Field("richText", &Label::m_richText);
    type.Field("sprites", &Label::m_sprites).Optional();
    type.Field("alignment", &Label::m_alignment);
    type.Field("wrap", &Label::m_wrap);
    type.Field("overflow", &Label::m_overflow);
    type.Field("lineSpacing", &Label::m_lineSpacing);
    type.Field("outlineColor", &Label::m_outlineColor);
    type.Field("outlineWidth", &Label::m_outlineWidth);
    type.Field("shadowColor", &Label::m_shadowColor);
    type.Field("shadowOffset", &Label::m_shadowOffset);
    type.Method("SetText", &Label::SetText);
}

Label::Label()
{
    SetRaycastTarget(false);
}

void Label::SetText(std::string_view text)
{
    if (text != m_text) {
        m_text = text;
        MarkTextDirty();
    }
}

// Change rather than ChangeShape: the outline adds nothing to the glyphs' advances, so the shaping
// and the measure still hold.
void Label::SetOutline(Color color, float width)
{
    Change(m_outlineColor, color);
    Change(m_outlineWidth, width);
}

float Label::preferredWidth()
{
    Shape();
    return m_layout.Measure(Math::kInfinity).x;
}

// A wrapped text's height depends on the node's width, so that width must be settled before this
// is asked.
float Label::preferredHeight()
{
    Shape();
    return m_layout.Measure(m_wrap ? rectTransform()->size().x : Math::kInfinity, m_lineSpacing).y;
}

// Arranged at each call, because the rectangle may have changed since the last without the text
// being marked.
const TextLayout& Label::layout()
{
    Shape();
    m_layout.Arrange(rectTransform()->rect(), {m_alignment, m_wrap, m_overflow, m_lineSpacing});
    return m_layout;
}

uint64_t Label::shapingCount()
{
    return g_shapingCount;
}

// The fields are registered as plain members, past the setters that would mark the text.
void Label::OnFieldsLoaded()
{
    MarkTextDirty();
}

// Wrapping and line spacing come here too, through ChangeShape: shaping does not read them, but
// the preferred height does.
void Label::MarkTextDirty()
{
    m_isShaped = false;
    MarkMeshDirty();
    Layout::MarkDirty(*transform());
}

void Label::Shape()
{
    if (std::exchange(m_isShaped, true)) {
        return;
    }
    ++g_shapingCount;
    RichText::Parse(ShownText(), {.size = m_fontSize, .bold = m_bold}, m_richText, m_parsed);
    m_aspects.clear();
    m_inlineSprites.clear();
    // A character's sprite index counts in both lists, so a name that finds no sprite still takes
    // its place in each.
    for (const std::string& name : m_parsed.spriteNames) {
        const Ref<Sprite> sprite = m_inlineSprites.emplace_back(m_sprites ? m_sprites->GetSprite(name) : nullptr);
        // A sprite of 64 by 32 gets 2, an advance of two ems. A missing or flat one gets 0 and
        // takes no width.
        m_aspects.push_back(sprite && sprite->rect().height > 0 ? sprite->rect().width / sprite->rect().height : 0);
    }
    Font::FacesOf(m_font, m_faces);
    m_layout.Shape(m_parsed, m_faces, m_fontSize, m_aspects);
}

void Label::BuildMesh(QuadMesh& mesh, Rect, float pixelsPerUnit)
{
    layout();
    // Scaled with the text, so that an outline thins as the text shrinks. A transparent colour
    // counts as no outline.
    const float growth = m_outlineColor.a > 0 ? m_outlineWidth * m_layout.scale() : 0;
    // A quad for each glyph in each coat, and a run at least for each coat, taken at once: a label whose text grows
    // past any before, as a count's does, grew its lists by steps as the glyphs came.
    const size_t coats = 1 + (m_shadowColor.a > 0 ? 1 : 0) + (growth > 0 ? 1 : 0);
    // Glyphs past the end of the last line were cut and are not drawn. Ten glyphs and an ellipsis,
    // with shadow and outline, reserve 3 * 11 = 33 quads.
    const size_t shown = (m_layout.lines().empty() ? 0 : m_layout.lines().back().end) + (m_layout.ellipsis() ? 1 : 0);
    mesh.Reserve(coats * shown, coats);
    // The coats are added from back to front. The shadow grows by the outline's width, so that it
    // is cast by the outlined text.
    if (m_shadowColor.a > 0) {
        AddCoat(mesh, {m_shadowColor, growth, m_shadowOffset * m_layout.scale()}, pixelsPerUnit);
    }
    if (growth > 0) {
        AddCoat(mesh, {m_outlineColor, growth}, pixelsPerUnit);
    }
    AddCoat(mesh, {}, pixelsPerUnit);
}

void Label::AddCoat(QuadMesh& mesh, const Coat& coat, float pixelsPerUnit) const
{
    const size_t shown = m_layout.lines().empty() ? 0 : m_layout.lines().back().end;
    for (size_t index = 0; index < shown; ++index) {
        const TextLayout::Glyph& glyph = m_layout.glyphs()[index];
        if (glyph.face) {
            AddGlyph(mesh, glyph, GlyphShift(index), coat, pixelsPerUnit);
        } else if (glyph.sprite >= 0 && !coat.color) {
            // Sprites go into the last coat only, the one without a colour. A line break has
            // neither face nor sprite and adds nothing.
            AddSprite(mesh, index);
        }
    }
    if (const std::optional<TextLayout::Glyph>& ellipsis = m_layout.ellipsis()) {
        // The ellipsis has no index among the layout's glyphs, so GlyphShift cannot be asked about
        // it.
        AddGlyph(mesh, *ellipsis, 0, coat, pixelsPerUnit);
    }
}

void Label::AddGlyph(QuadMesh& mesh, const TextLayout::Glyph& glyph, float shift, const Coat& coat,
                     float pixelsPerUnit) const
{
    const float size = glyph.style.size * m_layout.scale();
    const uint16_t pixelSize = PixelSizeFor(size * pixelsPerUnit);
    // Divided by the rounded pixel size, which takes out both the oversampling and the rounding: a
    // size of 20 drawn at 30 pixels gives 2/3 of a unit for each pixel.
    const float unitsPerPixel = size / pixelSize;
    // The growth in quarters of a glyph's pixel: 2 units at 2/3 of a unit each are 3 pixels, so
    // 12. Rounding lets nearly equal widths share one drawn glyph.
    const auto quarters = Truncate<uint8_t>(std::round(4 * coat.growth / unitsPerPixel));
    const auto& entry = Service<GlyphAtlas>().Find(*glyph.face, {glyph.id, pixelSize, quarters, glyph.style.bold});
    if (!entry.texture) {
        return;
    }
    // A colour of its own still fades with the label.
    const std::optional<Color> own = coat.color ? coat.color : glyph.style.color;
    // The layout's pen is already scaled, and so is the coat's offset; the glyph's own shift is
    // not.
    const Vector2 pen = glyph.pen + glyph.shift * m_layout.scale() + coat.offset + Vector2(shift, 0);
    const Rect place(pen + entry.place.min() * unitsPerPixel, entry.place.size() * unitsPerPixel);
    Quad quad = MakeQuad(place, entry.uv, own ? own->WithAlpha(own->a * color().a) : color());
    if (glyph.style.italic) {
        for (Vertex& corner : quad) {
            // Slanted about the baseline, which stays where it is: a corner 10 above the pen moves
            // 2 to the right, one 5 below it moves 1 to the left.
            corner.position.x += (corner.position.y - pen.y) * kItalicSlant;
        }
    }
    mesh.Add(entry.texture, quad);
}

void Label::AddSprite(QuadMesh& mesh, size_t index) const
{
    const TextLayout::Glyph& glyph = m_layout.glyphs()[index];
    const Ref<Sprite> sprite = m_inlineSprites.at(glyph.sprite);
    if (sprite && sprite->texture()) {
        // The advance is the sprite's aspect times the size, so this box keeps the picture's
        // proportions.
        const Vector2 size = Vector2(glyph.advance, glyph.style.size) * m_layout.scale();
        const Vector2 corner = glyph.pen + Vector2(GlyphShift(index), -kSpriteDrop * size.y);
        // White leaves the picture its own colours; only the label's alpha is taken over.
        mesh.Add(sprite->texture(), {corner, size}, sprite->uvRect(), Color::White().WithAlpha(color().a));
    }
}

} // namespace Engine
