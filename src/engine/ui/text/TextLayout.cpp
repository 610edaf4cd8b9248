/*
 * Shape turns characters into glyphs at full scale; Arrange then wraps them for a box, shrinks or
 * cuts them, and places the pens, and can do so again for another box without new shaping. Lines
 * are ranges of indexes into the one list of glyphs, each beginning where the one before ended.
 * Measure wraps into a list of its own and so leaves the arranged lines alone. Each glyph keeps
 * its offset in the source, by which BoxesOf, CaretAt and OffsetNear translate between text and
 * places; they read what the last Arrange left.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/LineBreaks.h"

#include <algorithm>
#include <bit>

namespace Engine {
namespace {

// Lines have one shape whatever the face, so that a text keeps its place when its language changes. Both are in ems,
// and put the middle of a capital letter or an ideograph in the middle of the line.
constexpr float kLineHeight = 1.3f;
// From the top of the line down: at size 100 a line is 130 high, with its baseline 101 below the
// top and 29 above the bottom.
constexpr float kBaselineDepth = 1.01f;

constexpr float kSmallestScale = 0.5f;
// The scales tried are 1, 0.96, 0.92 and so on to about 0.52.
constexpr float kShrinkStep = 0.04f;

/// Lets a text fit a box that was sized from its own measure, despite rounding.
constexpr float kTextLayoutTolerance = 0.01f;

constexpr char32_t kEllipsis = U'\u2026';

bool IsCombiningMark(char32_t code)
{
    return code >= U'\u0300' && code <= U'\u036F';
}

bool IsSelector(char32_t code)
{
    return code == U'\u200D' || (code >= U'\uFE00' && code <= U'\uFE0F');
}

Vector2 TextLayoutSizeOf(const std::vector<TextLayout::Line>& lines, float lineSpacing)
{
    Vector2 size;
    for (const TextLayout::Line& line : lines) {
        size.x = std::max(size.x, line.box.width);
        // The spacing stretches the step to the next line, so the last line counts plainly: two
        // lines of 52 at a spacing of 1.5 are 78 + 52 = 130 high.
        size.y += line.box.height * (&line == &lines.back() ? 1 : lineSpacing);
    }
    return size;
}

} // namespace

// The first face that has the character, or the first of all when none has. Null, for a sprite, a
// line break or a label without faces, makes Shape add a glyph without a face.
const FontFace* TextLayout::FaceFor(const RichText::Character& character, const FontFace* current) const
{
    if (character.sprite >= 0 || character.code == U'\n' || m_faces.empty()) {
        return nullptr;
    }
    // A mark or selector stays in the face of the character before it: another face would end the
    // run there, and the two could not be shaped together.
    if (current && (IsSelector(character.code) || IsCombiningMark(character.code))) {
        return current;
    }
    const auto face = std::ranges::find_if(m_faces, [&](const auto& face) { return face->HasGlyph(character.code); });
    return face != m_faces.end() ? face->get() : m_faces.front().get();
}

void TextLayout::Shape(const RichText& text, const Faces& faces, float baseSize, std::span<const float> spriteAspects)
{
    // A vector must not be assigned from its own elements.
    if (&faces != &m_faces) {
        m_faces.assign(faces.begin(), faces.end());
    }
    m_baseSize = baseSize;
    m_glyphs.clear();
    m_lines.clear();

    std::u32string& codes = m_codes;
    std::vector<const FontFace*>& chosen = m_chosen;
    codes.clear();
    chosen.clear();
    // A glyph a character, most often: a text longer than any before takes each list's room at once, not by steps,
    // and by powers of two, as the lists would grow.
    const size_t characters = std::bit_ceil(text.characters.size());
    codes.reserve(characters);
    chosen.reserve(characters);
    m_shaped.reserve(characters);
    m_glyphs.reserve(characters);
    for (const RichText::Character& character : text.characters) {
        codes += character.code;
        chosen.push_back(FaceFor(character, chosen.empty() ? nullptr : chosen.back()));
    }

    std::vector<ShapedGlyph>& shaped = m_shaped;
    shaped.clear();
    // Each round takes a run of characters with one face. For faces A A B, `end` moves to 2; the
    // step then makes `begin` 2 and `end` 3.
    for (size_t begin = 0, end = 1; begin < codes.size(); begin = end++) {
        if (!chosen[begin]) {
            // A line break's index of -1 becomes a huge number here, fails the bounds test below
            // and gets an advance of 0.
            const auto sprite = static_cast<size_t>(text.characters[begin].sprite);
            shaped.push_back(
                {0, static_cast<uint32_t>(begin), sprite < spriteAspects.size() ? spriteAspects[sprite] : 0});
            continue;
        }
        while (end < codes.size() && chosen[end] == chosen[begin]) {
            ++end;
        }
        chosen[begin]->Shape(codes, begin, end, shaped);
    }

    // Indexed by character, not by glyph, which is why it is read through `glyph.character` below.
    FindLineBreaks(codes, m_breaks);
    const std::vector<bool>& breaks = m_breaks;
    for (const ShapedGlyph& glyph : shaped) {
        const RichText::Character& character = text.characters.at(glyph.character);
        // Glyphs that share the offset of the one before belong to its cluster, and no line may
        // begin with them.
        const bool startsCluster = m_glyphs.empty() || m_glyphs.back().offset != character.offset;
        m_glyphs.push_back({
            .face = chosen[glyph.character],
            .id = glyph.id,
            .offset = character.offset,
            .sprite = character.sprite,
            .style = character.style,
            .shift = Vector2(glyph.offsetX, glyph.offsetY) * character.style.size,
            .advance = glyph.advance * character.style.size,
            .mayStartLine = startsCluster && breaks[glyph.character],
            .startsCluster = startsCluster,
            .isSpace = character.code == U' ',
            .isLineBreak = character.code == U'\n',
        });
    }
}

// Takes at least one glyph if any is left, however narrow the width; without that, Wrap would not
// end.
TextLayout::Line TextLayout::NextLine(size_t begin, float width) const
{
    Line line{begin, begin};
    std::optional<Line> atLastBreak;
    float pen = 0;
    while (line.end < m_glyphs.size()) {
        const Glyph& glyph = m_glyphs[line.end];
        const bool isBlank = glyph.isSpace || glyph.isLineBreak;
        if (line.end > begin && glyph.mayStartLine && !isBlank) {
            // Noted before the glyph is added, so that the line kept here ends just in front of
            // it.
            atLastBreak = line;
        }
        // Spaces may hang over the edge. A word longer than the line is cut where it stands.
        if (line.end > begin && !isBlank && glyph.startsCluster && pen + glyph.advance > width + kTextLayoutTolerance) {
            // With glyphs of 20 and a width of 100, "aaa bbb" overflows at the second b, where the
            // pen is at 100. It goes back to the break before the first b: four glyphs, and a
            // width of 60.
            return atLastBreak.value_or(line);
        }
        pen += glyph.advance;
        // A blank moves the pen but widens the box only once a letter follows, so that spaces at
        // the end do not push a centred line aside.
        line.box.width = isBlank ? line.box.width : pen;
        line.textSize = std::max(line.textSize, glyph.style.size);
        ++line.end;
        // The line break is the last glyph of the line that it ends.
        if (glyph.isLineBreak) {
            break;
        }
    }
    return line;
}

// An empty text still gets one line, of the base size, so that it has a height and a place for the
// caret.
void TextLayout::Wrap(float width, std::vector<Line>& lines) const
{
    lines.clear();
    do {
        lines.push_back(NextLine(lines.empty() ? 0 : lines.back().end, width));
    } while (lines.back().end < m_glyphs.size());

    for (Line& line : lines) {
        line.textSize = line.textSize > 0 ? line.textSize : m_baseSize;
        line.box.height = line.textSize * kLineHeight;
    }
}

Vector2 TextLayout::Measure(float width, float lineSpacing) const
{
    Wrap(width, m_measured);
    return TextLayoutSizeOf(m_measured, lineSpacing);
}

// The glyphs stay as they are and the box grows instead: at a scale of 0.8, a box 100 wide is
// measured as 125. Each scale is wrapped anew, since larger room breaks the lines elsewhere.
float TextLayout::ScaleToFit(Vector2 size, const TextFlow& flow) const
{
    // A line's box is higher than its ink, so a text still fits when only that margin sticks out.
    const float margin = m_baseSize * (kLineHeight - 1);
    for (float scale = 1; scale > kSmallestScale; scale -= kShrinkStep) {
        const Vector2 needed = Measure(flow.wrap ? size.x / scale : Math::kInfinity, flow.lineSpacing);
        if (needed.x <= size.x / scale + kTextLayoutTolerance &&
            needed.y - margin <= size.y / scale + kTextLayoutTolerance) {
            return scale;
        }
    }
    // Not known to fit: Arrange cuts what still sticks out.
    return kSmallestScale;
}

// Shortens the last line until the ellipsis fits behind it. The text must have a glyph, from which
// the ellipsis takes its style and offset. Where no face is found, or shaping does not give
// exactly one glyph, the line stays as it is.
void TextLayout::EndInEllipsis(float width)
{
    Line& line = m_lines.back();
    const Glyph& before = m_glyphs.at(line.end > line.begin ? line.end - 1 : line.begin);
    const RichText::Character character{.code = kEllipsis, .style = before.style};
    const FontFace* face = FaceFor(character, nullptr);
    if (!face) {
        return;
    }
    std::vector<ShapedGlyph> shaped;
    face->Shape(std::u32string_view(&kEllipsis, 1), 0, 1, shaped);
    if (shaped.size() != 1) {
        return;
    }
    const float size = before.style.size;
    m_ellipsis = Glyph{.face = face,
                       .id = shaped.front().id,
                       .offset = before.offset,
                       .style = before.style,
                       .shift = Vector2(shaped.front().offsetX, shaped.front().offsetY) * size,
                       .advance = shaped.front().advance * size};
    // What it follows ends in a letter, and leaves it room.
    const auto widthTo = [this, &line](size_t end) {
        float sum = 0;
        for (size_t index = line.begin; index < end; ++index) {
            sum += m_glyphs[index].advance;
        }
        return sum;
    };
    // Glyphs of 30 with an ellipsis of 20 in a width of 100: three make 110, so two are kept, at
    // 80. When none can stay, the ellipsis stands alone.
    while (line.end > line.begin && (m_glyphs[line.end - 1].isSpace || m_glyphs[line.end - 1].isLineBreak ||
                                     !m_glyphs[line.end - 1].startsCluster ||
                                     widthTo(line.end) + m_ellipsis->advance > width + kTextLayoutTolerance)) {
        --line.end;
    }
    line.box.width = widthTo(line.end) + m_ellipsis->advance;
}

// `slack` is height allowed beyond the room, and `fewestLines` is what cutting by height must
// leave.
void TextLayout::CutToFit(Vector2 room, float slack, size_t fewestLines, const TextFlow& flow)
{
    // Counted before anything is cut, to tell at the end whether lines were lost and an ellipsis
    // is due.
    const size_t allLines = m_lines.size();
    // A line without glyphs is too wide for no box, not even one of no width or less.
    const auto isTooWide = [room](const Line& line) {
        return line.end > line.begin && line.box.width > room.x + kTextLayoutTolerance;
    };
    if (const auto wide = std::ranges::find_if(m_lines, isTooWide); wide != m_lines.end()) {
        // The ellipsis can only end the last line, so the first line that is too wide becomes the
        // last.
        m_lines.erase(wide + 1, m_lines.end());
    }
    while (m_lines.size() > fewestLines &&
           TextLayoutSizeOf(m_lines, flow.lineSpacing).y > room.y + slack + kTextLayoutTolerance) {
        // Three lines of 52 in a room of 120 with no slack: 156 is too high, and 104 fits after
        // one is dropped.
        m_lines.pop_back();
    }
    if (!m_lines.empty() && (m_lines.size() < allLines || isTooWide(m_lines.back()))) {
        EndInEllipsis(room.x);
    }
}

// The order matters: the scale sets the room to wrap for, the old ellipsis goes before CutToFit
// may set a new one, and the pens come last, when it is settled which glyphs each line keeps.
void TextLayout::Arrange(Rect box, const TextFlow& flow)
{
    m_scale = flow.overflow == TextOverflow::Shrink ? ScaleToFit(box.size(), flow) : 1;
    // The box as the glyphs measure it, at the scale at which they are drawn.
    const Vector2 room = box.size() / m_scale;
    Wrap(flow.wrap ? room.x : Math::kInfinity, m_lines);
    m_ellipsis.reset();
    if (flow.overflow == TextOverflow::Truncate) {
        // May leave no line at all, when the box is lower than one.
        CutToFit(room, 0, 0, flow);
    } else if (flow.overflow == TextOverflow::Shrink) {
        // Cut where even the smallest size does not fit, with the margin that the shrinking allows, but never to no
        // line at all.
        CutToFit(room, m_baseSize * (kLineHeight - 1), 1, flow);
    }

    const Vector2 share = LeadingShare(flow.alignment);
    // Y grows upwards. With a box 200 high, a text of 100 and a share of 0.5, the first line's top
    // lies 50 below the box's.
    float top = box.yMax() - (box.height - TextLayoutSizeOf(m_lines, flow.lineSpacing).y * m_scale) * share.y;
    for (Line& line : m_lines) {
        const Vector2 size = line.box.size() * m_scale;
        // Until here the box held only a size at full scale; from here on it is a place in the
        // node, already scaled. Wrap must therefore make the lines anew before each placing.
        line.box = Rect({box.x + (box.width - size.x) * share.x, top - size.y}, size);
        Vector2 pen(line.box.x, top - line.textSize * kBaselineDepth * m_scale);
        for (size_t index = line.begin; index < line.end; ++index) {
            m_glyphs[index].pen = pen;
            pen.x += m_glyphs[index].advance * m_scale;
        }
        if (m_ellipsis && &line == &m_lines.back()) {
            m_ellipsis->pen = pen;
        }
        top -= size.y * flow.lineSpacing;
    }
}

// One box for each line that the range touches, from `beginOffset` up to but not including
// `endOffset`.
std::vector<Rect> TextLayout::BoxesOf(size_t beginOffset, size_t endOffset) const
{
    std::vector<Rect> boxes;
    for (const Line& line : m_lines) {
        float left = Math::kInfinity;
        float right = -Math::kInfinity;
        for (size_t index = line.begin; index < line.end; ++index) {
            const Glyph& glyph = m_glyphs[index];
            if (glyph.offset >= beginOffset && glyph.offset < endOffset) {
                left = std::min(left, glyph.pen.x);
                right = std::max(right, glyph.pen.x + glyph.advance * m_scale);
            }
        }
        // False for a line without a glyph in the range, where the infinities remain, and for one
        // where the glyphs found have no width, such as a lone line break.
        if (left < right) {
            boxes.push_back(Rect::MinMax(left, line.box.yMin(), right, line.box.yMax()));
        }
    }
    return boxes;
}

// Stands before the first glyph at or after the offset, so an offset within a tag goes to the
// glyph behind the tag. Past them all, it stands after the last glyph of the last line.
Rect TextLayout::CaretAt(size_t offset) const
{
    Rect caret;
    for (const Line& line : m_lines) {
        caret = {line.box.x, line.box.y, 0, line.box.height};
        for (size_t index = line.begin; index < line.end; ++index) {
            if (m_glyphs[index].offset >= offset) {
                return caret;
            }
            caret.x += m_glyphs[index].advance * m_scale;
        }
    }
    return caret;
}

// A point above the text counts for the first line and one below it for the last.
std::optional<size_t> TextLayout::OffsetNear(Vector2 point) const
{
    for (const Line& line : m_lines) {
        if (point.y < line.box.yMin() && &line != &m_lines.back()) {
            continue;
        }
        size_t index = line.begin;
        // Stops at the first glyph whose middle is not left of the point: for one 20 wide at 100,
        // 105 gives that glyph and 115 the next. A line break stops it too, so that a point far to
        // the right stays on its line.
        while (index < line.end && !m_glyphs[index].isLineBreak &&
               (!m_glyphs[index].startsCluster ||
                m_glyphs[index].pen.x + m_glyphs[index].advance * m_scale / 2 < point.x)) {
            ++index;
        }
        // Nothing means behind the last glyph, which has no offset to give.
        return index < m_glyphs.size() ? std::optional<size_t>(m_glyphs[index].offset) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace Engine
