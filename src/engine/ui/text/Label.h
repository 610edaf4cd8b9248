#pragma once

#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

class Font;
class Sprite;
class SpriteAtlas;

/// Shows a text; see RichText for its tags. It is shaped when it is first measured or drawn, and again only when the
/// text, the font or the size changes. Pointers pass through a label unless it is made a raycast target.
class Label : public Graphic {
    ENGINE_TYPE(Label, Graphic);

public:
    Label();

    const std::string& text() const { return m_text; }
    virtual void SetText(std::string_view text);

    /// Null for the default font.
    Ref<Font> font() const { return m_font; }
    void SetFont(Ref<Font> font) { ChangeShape(m_font, font); }

    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size) { ChangeShape(m_fontSize, size); }
    void SetBold(bool bold) { ChangeShape(m_bold, bold); }

    /// Off for what players have typed.
    bool richText() const { return m_richText; }
    void SetRichText(bool readTags) { ChangeShape(m_richText, readTags); }

    /// Where `<sprite>` tags find their pictures.
    void SetSprites(Ref<SpriteAtlas> sprites) { ChangeShape(m_sprites, sprites); }

    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { Change(m_alignment, alignment); }
    void SetWrap(bool wrap) { ChangeShape(m_wrap, wrap); }
    TextOverflow overflow() const { return m_overflow; }
    void SetOverflow(TextOverflow overflow) { Change(m_overflow, overflow); }
    void SetLineSpacing(float factor) { ChangeShape(m_lineSpacing, factor); }

    /// A width of 0, or a transparent colour, takes them away.
    void SetOutline(Color color, float width);

    /// The width of the text when it is not wrapped, and its height at the node's present width.
    float preferredWidth();
    float preferredHeight();
    float PreferredLength(int32_t axis) override { return axis == kAxisX ? preferredWidth() : preferredHeight(); }

    /// The glyphs and lines as they lie in the node's rectangle now.
    const TextLayout& layout();

    /// How often any label has shaped a text, for tests and benchmarks.
    static uint64_t shapingCount();

    void OnFieldsLoaded() override;

protected:
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override;

    /// What is shaped, for a label that shows something other than its text. Call MarkTextDirty when that changes. It
    /// is read at once, before the label changes again.
    virtual std::string_view ShownText() const { return m_text; }
    void MarkTextDirty();

    /// How far a glyph of layout() is drawn to the right of its place.
    virtual float GlyphShift(size_t /*index*/) const { return 0; }

private:
    /// One of the coats of a text: its shadow, its outline or its face.
    struct Coat {
        std::optional<Color> color; ///< None: each glyph's own.
        float growth = 0;
        Vector2 offset;
    };

    template <class T>
    void ChangeShape(T& field, const T& value)
    {
        if (Change(field, value)) {
            MarkTextDirty();
        }
    }

    void Shape();
    void AddCoat(QuadMesh& mesh, const Coat& coat, float pixelsPerUnit) const;
    void AddGlyph(QuadMesh& mesh, const TextLayout::Glyph& glyph, float shift, const Coat& coat,
                  float pixelsPerUnit) const;
    void AddSprite(QuadMesh& mesh, size_t index) const;

    std::string m_text;
    Ref<Font> m_font;
    float m_fontSize = 36;
    bool m_bold = false;
    bool m_richText = true;
    Ref<SpriteAtlas> m_sprites;
    Alignment m_alignment = Alignment::Center;
    bool m_wrap = true;
    TextOverflow m_overflow = TextOverflow::Visible;
    float m_lineSpacing = 1;
    Color m_outlineColor = Color::Black();
    float m_outlineWidth = 0;
    Color m_shadowColor;
    Vector2 m_shadowOffset{0, -3};

    TextLayout m_layout;
    std::vector<Ref<Sprite>> m_inlineSprites;
    // Kept from one shaping to the next: a label whose text changes at each frame, such as a clock's, allocates
    // nothing once warm.
    RichText m_parsed;
    TextLayout::Faces m_faces;
    std::vector<float> m_aspects;
    bool m_isShaped = false;
};

} // namespace Engine
