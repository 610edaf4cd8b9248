// Opens the input as a font, as a bundle's font is opened, then shapes a text with it and draws every glyph of it;
// then the same with the font read a piece at a time, as a bundle's font kept in blocks is.
// The first byte is the face's index in the file, signed since a font's fields may give any number; the rest is the
// file.

#include "engine/ui/text/FontFace.h"
#include "engine/ui/text/TextLayout.h"
#include "support/engine/LogCapture.h"

#include <cstdlib>

using namespace Engine;

namespace {

// Letters and digits, a line break, Thai with its marks stacked on one consonant, ideographs, a sign, an emoji, a
// joiner and a character that is none.
constexpr std::string_view kText = "Kills +10\nน้ำ 勇者出发 ✓👍\u200d\uFFFF";
constexpr float kTextSize = 40;
constexpr uint16_t kPixelSize = 40;
constexpr uint8_t kOutlineQuarters = 8;

void Draw(const FontFace& face, const GlyphLook& look, GlyphBitmap& bitmap)
{
    face.Rasterize(look, bitmap);
    if (bitmap.width < 0 || bitmap.height < 0 ||
        bitmap.coverage.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height)) {
        std::abort();
    }
}

void ShapeAndDraw(const std::shared_ptr<const FontFace>& face)
{
    TextLayout layout;
    layout.Shape(RichText::Parse(kText, {.size = kTextSize}), {face}, kTextSize);
    layout.Arrange({0, 0, 300, 200}, {});
    GlyphBitmap bitmap;
    for (const TextLayout::Glyph& glyph : layout.glyphs()) {
        if (glyph.face != nullptr && glyph.face != face.get()) {
            std::abort();
        }
        if (glyph.face != nullptr) {
            Draw(*face, {.id = glyph.id, .pixelSize = kPixelSize}, bitmap);
            Draw(*face, {.id = glyph.id, .pixelSize = kPixelSize, .outlineQuarters = kOutlineQuarters, .bold = true},
                 bitmap);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    Testing::LogCapture log;
    const int32_t faceIndex = static_cast<int8_t>(data[0]);
    const std::span<const uint8_t> file(data + 1, size - 1);

    // A font from a bundle has its header looked at as it loads and its file read again when a text first needs it,
    // or, kept in blocks, read a piece at a time; a font made from bytes at hand opens them at once.
    const auto readAgain = [file] { return std::vector<uint8_t>(file.begin(), file.end()); };
    std::shared_ptr<const FontFace> face = FontFace::OpenWhenNeeded(file, readAgain, faceIndex);
    if (!face) {
        face = FontFace::Open(file, faceIndex);
    }
    if (face) {
        ShapeAndDraw(face);
    }
    if (const std::shared_ptr<const FontFace> inPieces =
            FontFace::OpenWhenNeeded(std::make_shared<ByteViewSource>(file), faceIndex)) {
        ShapeAndDraw(inPieces);
    }

    // The one error there may be: a file that began as a font turned out to be none once read.
    log.Take("no scalable font");
    if (!log.errors().empty()) {
        std::abort();
    }
    return 0;
}
