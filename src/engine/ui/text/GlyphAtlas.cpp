#include "engine/ui/text/GlyphAtlas.h"

#include "engine/core/Frame.h"
#include "engine/render/textures/Texture.h"

namespace Engine {
namespace {

constexpr int32_t kPageSide = 1024;
constexpr size_t kMostPages = 8;
constexpr int32_t kShelfStep = 8;
constexpr Color32 kNoInk(255, 255, 255, 0);

/// Clear pixels around each glyph, over which its edge fades when it is drawn between pixels.
constexpr int32_t kMargin = 1;

Bitmap WithMargin(const GlyphBitmap& glyph)
{
    Bitmap bitmap(glyph.width + 2 * kMargin, glyph.height + 2 * kMargin, kNoInk);
    for (int32_t y = 0; y < glyph.height; ++y) {
        const std::span<Color32> row = bitmap.Row(y + kMargin);
        for (int32_t x = 0; x < glyph.width; ++x) {
            row[x + kMargin].a = glyph.coverage[y * glyph.width + x];
        }
    }
    return bitmap;
}

} // namespace

GlyphAtlas::GlyphAtlas() : m_frameEnd(Frame::On(Phase::End).Subscribe([this] { DropIfOvergrown(); })) {}

const GlyphAtlas::Entry& GlyphAtlas::Find(const FontFace& face, const GlyphLook& look)
{
    const auto [entry, isNew] = m_entries.try_emplace({face.id(), look});
    if (isNew) {
        entry->second = Store(face.Rasterize(look));
    }
    return entry->second;
}

GlyphAtlas::Entry GlyphAtlas::Store(const GlyphBitmap& glyph)
{
    if (glyph.coverage.empty() || std::max(glyph.width, glyph.height) + 2 * kMargin > kPageSide) {
        return {};
    }
    const Bitmap bitmap = WithMargin(glyph);
    Shelf& shelf = ShelfFor(bitmap.width(), bitmap.height());
    const int32_t left = std::exchange(shelf.used, shelf.used + bitmap.width());
    shelf.page->SetPixels(left, shelf.top, bitmap);

    const Vector2 size(Vector2Int(bitmap.width(), bitmap.height()));
    const Vector2 inPage(Vector2Int(left, kPageSide - shelf.top - bitmap.height()));
    const Vector2 fromPen(Vector2Int(glyph.left - kMargin, glyph.top + kMargin - bitmap.height()));
    return {shelf.page, {inPage / kPageSide, size / kPageSide}, {fromPen, size}};
}

GlyphAtlas::Shelf& GlyphAtlas::ShelfFor(int32_t width, int32_t height)
{
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height == height && shelf.used + width <= kPageSide) {
            return shelf;
        }
    }
    int32_t top = m_shelves.empty() ? kPageSide : m_shelves.back().top + m_shelves.back().height;
    if (top + height > kPageSide) {
        m_pages.push_back(Texture::FromBitmap(Bitmap(kPageSide, kPageSide, kNoInk)));
        // Glyphs are added to a page after it has been drawn with.
        m_pages.back()->SetReadable(true);
        top = 0;
    }
    return m_shelves.emplace_back(Shelf{m_pages.back(), top, height});
}

void GlyphAtlas::DropIfOvergrown()
{
    if (m_pages.size() > kMostPages) {
        for (const Ref<Texture> page : std::exchange(m_pages, {})) {
            Destroy(page);
        }
        m_shelves.clear();
        m_entries.clear();
    }
}

} // namespace Engine
