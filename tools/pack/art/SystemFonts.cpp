/*
 * Draws emoji and lines of text with installed fonts, and cuts fonts down to chosen characters.
 * Emoji and subsets use HarfBuzz faces from OpenFace, text uses the engine's own FontFace, and
 * font names become paths in Locate, so a missing file is reported before anything is read. Both
 * drawings end in Trimmed. The functions share nothing but constants.
 */
#include "pack/art/SystemFonts.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/render/image/Png.h"
#include "engine/ui/text/FontFace.h"
#include "pack/Cache.h"
#include "pack/art/Bitmaps.h"

#include <algorithm>
#include <cmath>

#include <hb-ot.h>
#include <hb-subset.h>

namespace Pack::SystemFonts {

using Engine::Bytes;

namespace {

const std::filesystem::path kFontFolder = "/usr/share/fonts";
constexpr std::string_view kEmojiFont = "truetype/noto/NotoColorEmoji.ttf";

// HarfBuzz hands out counted references that need their own destroy function. Naming it here
// releases them on every way out of a scope, exceptions included.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<hb_face_t> OpenFace(const Recipe& name, int faceIndex)
{
    // The face keeps its own reference to the blob, so this one may go when the function returns.
    const Owned<hb_blob_t> file(hb_blob_create_from_file(Locate(name).c_str()), hb_blob_destroy);
    return {hb_face_create(file.get(), faceIndex), hb_face_destroy};
}

/// Takes over the blob.
Bytes BytesOf(hb_blob_t* blob)
{
    // The data pointer is good only while the blob lives. The bytes are copied into the result
    // before the owner lets go of it.
    const Owned<hb_blob_t> owner(blob, hb_blob_destroy);
    unsigned size = 0;
    const char* data = hb_blob_get_data(blob, &size);
    return {data, data + size};
}

Surface Trimmed(const Surface& surface)
{
    // The bounds start inside out, so that the first painted pixel sets all four. Right and bottom
    // are exclusive: a lone pixel at (3, 5) gives left 3, right 4 and a width of 1.
    int left = surface.width();
    int top = surface.height();
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.At(x, y).a > 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // With nothing painted, right - left is minus the width, and the result is a surface of one
    // pixel instead of a negative size.
    Surface trimmed(std::max(right - left, 1), std::max(bottom - top, 1));
    trimmed.Draw(surface, {.from = {static_cast<float>(left), static_cast<float>(top)}});
    return trimmed;
}

} // namespace

std::filesystem::path Locate(const Recipe& name)
{
    const std::filesystem::path file = kFontFolder / name.Text();
    if (!Engine::Files::Exists(file)) {
        name.Fail("the font " + file.string() + " is not installed; see packages.txt");
    }
    return file;
}

std::string Stamp()
{
    // The stamp is taken of the folder that holds the emoji font, not of that one file.
    return StampOf((kFontFolder / kEmojiFont).parent_path());
}

std::unique_ptr<Engine::FontFace> Open(const Recipe& name)
{
    std::unique_ptr<Engine::FontFace> face = Engine::FontFace::Open(Engine::Files::Read(Locate(name)), 0);
    if (!face) {
        name.Fail(name.Text() + " is not a scalable font");
    }
    return face;
}

Surface DrawEmoji(const Recipe& emoji)
{
    // The font's name is given the emoji's place, so that a missing emoji font is reported where
    // the emoji was written.
    const Owned<hb_face_t> face = OpenFace(Recipe({emoji.where()}, std::string(kEmojiFont)), 0);
    const Owned<hb_font_t> font(hb_font_create(face.get()), hb_font_destroy);
    const Owned<hb_buffer_t> buffer(hb_buffer_create(), hb_buffer_destroy);
    // Without this flag an ignorable character that no glyph absorbed, such as the variation
    // selector U+FE0F, would stay as an invisible glyph and spoil the count below.
    hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_add_utf8(buffer.get(), emoji.Text().c_str(), -1, 0, -1);
    // Shaping needs a direction, and nothing here guesses one from the text.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_shape(font.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // A sequence that the font knows is shaped into one glyph, so any other count means several
    // emoji or none. After shaping, codepoint holds a glyph's number in the font. A glyph without
    // a PNG gives no bytes and fails in the same way.
    const Bytes png = count == 1 ? BytesOf(hb_ot_color_glyph_reference_png(font.get(), glyphs->codepoint)) : Bytes();
    if (png.empty()) {
        emoji.Fail("'" + emoji.Text() + "' is not one emoji");
    }
    return Trimmed(ToSurface(Engine::DecodePng(png)));
}

Surface DrawText(const Engine::FontFace& face, std::string_view text, int size)
{
    const std::u32string characters = Engine::Text::Decode(text);
    std::vector<Engine::ShapedGlyph> glyphs;
    face.Shape(characters, 0, characters.size(), glyphs);

    // Two ems a glyph and three in height are room enough for any script.
    Surface surface(static_cast<int>(glyphs.size() + 1) * 2 * size, 3 * size);
    // Positions stay in ems until here, so the rounding of one glyph is not carried to the next.
    const auto pixels = [&](float ems) { return static_cast<int>(std::lround(ems * static_cast<float>(size))); };
    // The pen starts one em in and the baseline lies two ems down, which leaves room for marks
    // that reach left of or below their origin. At size 20 that is 20 pixels in and 40 down.
    float pen = 1;
    for (const Engine::ShapedGlyph& glyph : glyphs) {
        const Engine::GlyphBitmap bitmap = face.Rasterize({.id = glyph.id, .pixelSize = static_cast<uint16_t>(size)});
        // Offsets and bitmap.top count upwards and rows count downwards, hence the subtractions.
        PaintGlyph(surface, pixels(pen + glyph.offsetX) + bitmap.left, pixels(2 - glyph.offsetY) - bitmap.top, bitmap);
        pen += glyph.advance;
    }
    return Trimmed(surface);
}

void PaintGlyph(Surface& surface, int x, int y, const Engine::GlyphBitmap& glyph)
{
    // Coverage is one byte a pixel, row after row without padding, and serves as the alpha of
    // white. Whatever falls outside the surface is dropped by Paint.
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            surface.Paint(x + column, y + row,
                          ToInk(Engine::Color32(255, 255, 255, glyph.coverage[row * glyph.width + column])));
        }
    }
}

Bytes Subset(const Recipe& name, int faceIndex, const std::vector<std::pair<int, int>>& ranges)
{
    const Owned<hb_subset_input_t> input(hb_subset_input_create_or_fail(), hb_subset_input_destroy);
    // The game reads a font's file in blocks, as its texts need them. Outlines that call shared subroutines need the
    // tables of those subroutines, which FreeType reads whole as the font opens (most of a megabyte of the Chinese
    // one's); with them written into each outline, a glyph needs its own outline alone, and the file, a tenth larger,
    // compresses to less.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_DESUBROUTINIZE);
    // The game lays its texts out in lines, never in columns: the vertical metrics would be read as the font opens
    // and never used.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t vertical :
         {HB_TAG('v', 'h', 'e', 'a'), HB_TAG('v', 'm', 't', 'x'), HB_TAG('V', 'O', 'R', 'G')}) {
        hb_set_add(dropped, vertical);
    }
    // Both ends count: {0x20, 0x7E} keeps 95 characters. Ranges may overlap, since they are
    // gathered in a set.
    for (const auto& [first, last] : ranges) {
        hb_set_add_range(hb_subset_input_unicode_set(input.get()), first, last);
    }
    // The opened face is a temporary that lives to the end of this statement, long enough for the
    // subset to be made. A failure gives null.
    const Owned<hb_face_t> subset(hb_subset_or_fail(OpenFace(name, faceIndex).get(), input.get()), hb_face_destroy);
    Bytes file = subset ? BytesOf(hb_face_reference_blob(subset.get())) : Bytes();
    // A failed subset leaves the bytes empty and meets the same check as a finished one: the
    // engine's own loader has to open it. The new file holds a single face, so its index is 0
    // whatever faceIndex was.
    if (!Engine::FontFace::Open(file, 0)) {
        name.Fail(name.Text() + " has no such face, or is not a scalable font");
    }
    return file;
}

} // namespace Pack::SystemFonts
