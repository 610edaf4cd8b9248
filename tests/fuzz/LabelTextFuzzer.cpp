// Reads the input as the text of a label, as a player's name, a chat line or a server's notice reaches one: its tags
// read and not, shaped with the interface font and its fallbacks, and laid out in a small box as each overflow has it.
// A text read into what an earlier one left is read as when read afresh, and every place that the layout gives for a
// point or an offset lies within the text and the plane.

#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "engine/ui/text/TextLayout.h"

#include <cmath>
#include <cstdlib>

using namespace Engine;

namespace {

constexpr float kTextSize = 40;
constexpr float kLargestSize = 500;

TextLayout::Faces LoadFaces()
{
    const std::filesystem::path fonts = "/usr/share/fonts";
    const std::pair<const char*, int32_t> files[] = {
        {"truetype/noto/NotoSans-Bold.ttf", 0},
        {"truetype/noto/NotoSansThai-Bold.ttf", 0},
        {"opentype/noto/NotoSansCJK-Bold.ttc", 2},
    };
    TextLayout::Faces faces;
    for (const auto& [file, faceIndex] : files) {
        faces.push_back(FontFace::Open(Files::Read(fonts / file), faceIndex));
        if (!faces.back()) {
            std::abort();
        }
    }
    return faces;
}

bool SameCharacters(const RichText& one, const RichText& other)
{
    const auto same = [](const RichText::Character& a, const RichText::Character& b) {
        return a.code == b.code && a.offset == b.offset && a.sprite == b.sprite && a.style.size == b.style.size &&
               a.style.color == b.style.color && a.style.bold == b.style.bold && a.style.italic == b.style.italic;
    };
    return one.spriteNames == other.spriteNames && std::ranges::equal(one.characters, other.characters, same);
}

void Check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

void CheckParsed(const RichText& text, std::string_view source)
{
    for (size_t index = 0; index < text.characters.size(); ++index) {
        const RichText::Character& character = text.characters[index];
        Check(character.offset < source.size());
        Check(index == 0 || character.offset > text.characters[index - 1].offset);
        Check(character.sprite < static_cast<int32_t>(text.spriteNames.size()));
        Check(character.style.size > 0 && character.style.size <= kLargestSize);
        Check(character.code >= U' ' || character.code == U'\n');
    }
}

bool IsFinite(const Rect& box)
{
    return std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height);
}

void LayOut(TextLayout& layout, const RichText& text, std::string_view source)
{
    static const TextLayout::Faces faces = LoadFaces();
    // Half of the text's sprites are in the label's atlas.
    const std::vector<float> spriteAspects(text.spriteNames.size() / 2, 1.5f);
    layout.Shape(text, faces, kTextSize, spriteAspects);
    for (const TextOverflow overflow : {TextOverflow::Visible, TextOverflow::Shrink, TextOverflow::Truncate}) {
        const Rect box(-100, -50, 200, 100);
        layout.Arrange(box, {.wrap = overflow != TextOverflow::Visible, .overflow = overflow});
        size_t next = 0;
        for (const TextLayout::Line& line : layout.lines()) {
            Check(line.begin == next && line.end >= line.begin && line.end <= layout.glyphs().size());
            Check(IsFinite(line.box));
            next = line.end;
        }
        for (const TextLayout::Glyph& glyph : layout.glyphs()) {
            Check(glyph.offset < source.size() && std::isfinite(glyph.advance));
        }
        for (const Rect& part : layout.BoxesOf(0, source.size())) {
            Check(IsFinite(part));
        }
        Check(IsFinite(layout.CaretAt(source.size() / 2)));
        for (const Vector2 point : {box.min(), box.center(), box.max()}) {
            const std::optional<size_t> offset = layout.OffsetNear(point);
            Check(!offset || *offset < source.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source = AsText({data, size});
    // A label keeps what it read last and reads its next text into it.
    static RichText kept;
    static TextLayout layout;
    for (const bool readTags : {true, false}) {
        RichText::Parse(source, {.size = kTextSize}, readTags, kept);
        const RichText fresh = RichText::Parse(source, {.size = kTextSize}, readTags);
        Check(SameCharacters(kept, fresh));
        CheckParsed(fresh, source);
        Check(readTags || fresh.spriteNames.empty());
        LayOut(layout, fresh, source);
    }
    RichText::Strip(source);
    return 0;
}
