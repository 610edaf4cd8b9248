/*
 * Makes two kinds of font asset from script declarations. MakeFont stores a subset of a font file
 * and goes through the cache. GlyphSheet draws each character as a picture while it is
 * constructed, and Finish then packs the pictures onto one texture and writes the glyph table that
 * refers to it.
 */
#include "engine/core/types/MathCodecs.h"
#include "engine/render/image/Png.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/Texture.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/FontFace.h"
#include "pack/Build.h"
#include "pack/art/Bitmaps.h"
#include "pack/art/Effects.h"
#include "pack/art/Painter.h"
#include "pack/art/SystemFonts.h"
#include "pack/stages/Stages.h"

#include <cmath>

namespace Pack {

using namespace Engine;

namespace {

constexpr int kLastCharacter = 0x10FFFF;
constexpr int kMaxFaceIndex = 255;
constexpr int kMaxGlyphSize = 256;
constexpr int kGlyphMargin = 1;

Asset MakeFont(const Declaration& font, Cache& cache)
{
    const Recipe& recipe = font.recipe;
    // Checked before anything is read, so a misspelt key is reported before any font work starts.
    recipe.Allow({"file", "face", "ranges", "fields"});
    std::vector<std::pair<int, int>> ranges;
    for (const Recipe& range : recipe["ranges"].Items()) {
        // Items(2) refuses a range that is not exactly a pair, so both indexes exist.
        ranges.emplace_back(range.Items(2)[0].Integer(0, kLastCharacter), range.Items(2)[1].Integer(0, kLastCharacter));
    }
    const int face = recipe.Find("face") ? recipe["face"].Integer(0, kMaxFaceIndex) : 0;
    // The key joins the font file's stamp with the recipe's fingerprint, so another face or range
    // gives another key, while moving the declaration to a different line does not.
    Bytes file = cache.Get(StampOf(SystemFonts::Locate(recipe["file"])) + recipe.Fingerprint(),
                           [&] { return SystemFonts::Subset(recipe["file"], face, ranges); });
    Asset::Object object{&TypeOf<Font>(), StemOf(font.name), {}, std::move(file), recipe.Find("fields"), true};
    return {FullPath(font.name), AssetKind::Font, font.where, {std::move(object)}};
}

/// Draws the glyphs of a bitmap font, and then lays them on their texture.
class GlyphSheet {
public:
    // The recipe is held by reference and must outlive the sheet. Face, size and outline have to
    // be set before the body runs, because Draw uses them.
    explicit GlyphSheet(const Recipe& recipe)
        : m_recipe(recipe),
          m_face(SystemFonts::Open(recipe["font"])),
          m_size(recipe["size"].Integer(1, kMaxGlyphSize)),
          m_outline(recipe.Find("outline"))
    {
        recipe.Allow({"font", "size", "characters", "fill", "outline"});
        for (const char32_t character : Text::Decode(recipe["characters"].Text())) {
            Draw(character);
        }
    }

    Asset Finish(const Declaration& font)
    {
        const std::optional<SheetLayout> layout = PackOnShelves(m_cells, kGlyphMargin, Painter::kMaxSide);
        if (!layout || m_cells.empty()) {
            m_recipe.Fail("a bitmap font needs at least one character, and no more than fit on one texture");
        }
        const Vector2 scale(1.0f / static_cast<float>(layout->width), 1.0f / static_cast<float>(layout->height));
        for (size_t index = 0; index < m_glyphs.size(); ++index) {
            const SheetLayout::Cell& cell = layout->cells[index];
            // Cells count y from the top and texture coordinates from the bottom: on a sheet 256
            // high, a cell at 10 with height 20 has its bottom at 226.
            const int bottom = layout->height - cell.y - cell.height;
            m_glyphs[index].uv = Rect(cell.x * scale.x, bottom * scale.y, cell.width * scale.x, cell.height * scale.y);
        }

        const std::string path = FullPath(font.name);
        // Built after the loop, since it takes over the glyphs with their texture coordinates. The
        // texture is referred to by the path of this same asset, which holds both objects.
        const Value fields = Value::Map{{"texture", AssetReference(path, TypeOf<Texture>())},
                                        {"fontSize", m_size},
                                        {"ascent", m_size},
                                        {"lineHeight", m_size},
                                        {"glyphs", ToValue(m_glyphs)}};
        Bytes png = EncodePng(ComposeSheet(*layout, m_pictures, kGlyphMargin));
        return {
            path,
            AssetKind::Font,
            font.where,
            {{&TypeOf<BitmapFont>(), StemOf(path), fields}, {&TypeOf<Texture>(), StemOf(path), {}, std::move(png)}}};
    }

private:
    void Draw(char32_t character)
    {
        if (!m_face->HasGlyph(character)) {
            m_recipe.Fail("the font has no '" + Text::Encode({&character, 1}) + "'");
        }
        std::vector<ShapedGlyph> shaped;
        // Each character is shaped alone and at size 1, so the advance comes out as a fraction of
        // the font size and is multiplied by it below.
        m_face->Shape({&character, 1}, 0, 1, shaped);
        const GlyphBitmap bitmap =
            m_face->Rasterize({.id = shaped.at(0).id, .pixelSize = static_cast<uint16_t>(m_size)});

        // One spare pixel on each side, plus the outline's width rounded up: a width of 1.5 gives
        // a rim of 3.
        const int rim =
            1 + (m_outline ? static_cast<int>(std::ceil(m_outline->Items(2)[0].Number(0, kMaxGlyphSize))) : 0);
        // The rim is added on both sides, so a glyph 10 wide with a rim of 3 gets a picture 16
        // wide. The reference holds until the next picture is added, which is in the next Draw.
        Surface& picture = m_pictures.emplace_back(bitmap.width + 2 * rim, bitmap.height + 2 * rim);
        SystemFonts::PaintGlyph(picture, rim, rim, bitmap);
        // The fill is given the size of the whole picture, rim included. The outline follows, as
        // refilling works on the whole picture.
        Effects::Refill(picture, Painter::ReadFill(m_recipe["fill"], {}, picture.centre() * 2));
        if (m_outline) {
            Painter::ApplyOutline(picture, *m_outline);
        }
        // Pictures, cells and glyphs grow together, one each per character; Finish matches them by
        // index.
        m_cells.push_back({.width = picture.width(), .height = picture.height()});
        // The box takes in the rim, so it is as large as the picture: left 1, width 10 and rim 3
        // give -2 to 14, which is 16. Half the rim, rounded down, widens the advance, so the plain
        // rim of 1 adds nothing.
        m_glyphs.push_back({.code = static_cast<int32_t>(character),
                            .minX = bitmap.left - rim,
                            .maxX = bitmap.left + bitmap.width + rim,
                            .minY = bitmap.top - bitmap.height - rim,
                            .maxY = bitmap.top + rim,
                            .advance = static_cast<int32_t>(std::lround(shaped[0].advance * m_size)) + rim / 2});
    }

    const Recipe& m_recipe;
    std::unique_ptr<FontFace> m_face;
    int m_size;
    const Recipe* m_outline;
    std::vector<Surface> m_pictures;
    std::vector<SheetLayout::Cell> m_cells;
    std::vector<BitmapGlyph> m_glyphs;
};

} // namespace

void MakeFonts(Build& build)
{
    build.ForEach("font", [&](const Declaration& font) { build.AddAsset(MakeFont(font, build.cache())); });
    // Bitmap fonts do not use the cache and are drawn anew in each build. The sheet lives for this
    // one expression, well within the life of its recipe.
    build.ForEach("bitmapFont", [&](const Declaration& font) { build.AddAsset(GlyphSheet(font.recipe).Finish(font)); });
}

} // namespace Pack
