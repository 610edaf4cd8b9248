#pragma once

#include "engine/core/math/Rect.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/text/FontFace.h"
#include "engine/ui/text/RichText.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// What happens to a text that is too large for its box.
enum class TextOverflow {
    Visible, ///< It sticks out.
    Shrink,  ///< It is drawn smaller, down to half its size, and past that is truncated there.
    /// The lines that do not fit are left out, and the last one shown ends in an ellipsis; so does a line that is not
    /// wrapped and is wider than the box, and the lines after it are left out.
    Truncate,
};
ENGINE_ENUM(TextOverflow, Visible, Shrink, Truncate);

/// How a text runs through its box.
struct TextFlow {
    Alignment alignment = Alignment::Center;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Visible;
    float lineSpacing = 1; ///< A factor on the height of a line.
};

/// A text turned into glyphs once, and then measured and placed in boxes of any size. Lengths are canvas units and do
/// not depend on the size of the window.
class TextLayout {
public:
    /// The faces to try for each character, in order.
    using Faces = std::vector<std::shared_ptr<const FontFace>>;

    struct Glyph {
        const FontFace* face = nullptr; ///< Null for a sprite or a line break.
        uint32_t id = 0;
        uint32_t offset = 0; ///< Of its character in the source, in bytes.
        int32_t sprite = -1;
        TextStyle style;
        Vector2 shift; ///< From the pen to where the glyph is drawn.
        float advance = 0;
        bool mayStartLine = false;
        bool startsCluster = true; ///< False for a mark on the glyph before it.
        bool isSpace = false;
        bool isLineBreak = false;
        Vector2 pen; ///< On the baseline. Set by Arrange.
    };

    struct Line {
        size_t begin = 0; ///< Indexes into `glyphs`.
        size_t end = 0;
        float textSize = 0; ///< Of its largest glyph.
        Rect box;
    };

    /// `spriteAspects` has the width over the height of each of the text's sprites.
    void Shape(const RichText& text, const Faces& faces, float baseSize, std::span<const float> spriteAspects = {});

    /// The size of the text when its lines are at most `width` long.
    Vector2 Measure(float width, float lineSpacing = 1) const;

    void Arrange(Rect box, const TextFlow& flow);

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    const std::vector<Line>& lines() const { return m_lines; }

    /// The ellipsis after the last line, placed as a glyph would be, where lines were left out. It is not one of
    /// `glyphs`: those of the last line that it takes the place of are past the line's end.
    const std::optional<Glyph>& ellipsis() const { return m_ellipsis; }

    /// The factor on every size and advance, below 1 when the text had to shrink.
    float scale() const { return m_scale; }

    /// Where the characters between two byte offsets of the source lie: one box for each line they touch.
    std::vector<Rect> BoxesOf(size_t beginOffset, size_t endOffset) const;

    /// A box of no width, as high as the line, in front of the character at a byte offset.
    Rect CaretAt(size_t offset) const;

    /// The offset of the caret place nearest to a point; none at the end of the text.
    std::optional<size_t> OffsetNear(Vector2 point) const;

private:
    const FontFace* FaceFor(const RichText::Character& character, const FontFace* current) const;
    /// Into `lines`, whose room is kept.
    void Wrap(float width, std::vector<Line>& lines) const;
    Line NextLine(size_t begin, float width) const;
    float ScaleToFit(Vector2 size, const TextFlow& flow) const;
    /// Ends the last line in an ellipsis that fits within `width`, in the style of the glyph before it.
    void EndInEllipsis(float width);
    /// Leaves out what does not fit in `room`, `slack` higher, keeping at least `fewestLines`, and ends the last line
    /// kept in an ellipsis when something was left out.
    void CutToFit(Vector2 room, float slack, size_t fewestLines, const TextFlow& flow);

    Faces m_faces;
    float m_baseSize = 0;
    float m_scale = 1;
    std::vector<Glyph> m_glyphs;
    std::vector<Line> m_lines;
    std::optional<Glyph> m_ellipsis;

    // Kept from one shaping or measure to the next, so that a text shaped again allocates nothing once warm.
    std::u32string m_codes;
    std::vector<const FontFace*> m_chosen;
    std::vector<ShapedGlyph> m_shaped;
    std::vector<bool> m_breaks;
    mutable std::vector<Line> m_measured;
};

} // namespace Engine
