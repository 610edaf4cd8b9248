#include "engine/ui/text/GlyphAtlas.h"

#include "engine/core/Frame.h"
#include "engine/render/textures/Texture.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

constexpr int32_t kPageSide = 1024;
constexpr size_t kMostPages = 8;
constexpr int32_t kShelfStep = 8;

/// Clear pixels around each glyph, over which its edge fades when it is drawn between pixels.
constexpr int32_t kMargin = 1;

/// The glyph's coverage inside its margin, in rows of its width and the margin's.
void WithMargin(const GlyphBitmap& glyph, std::vector<uint8_t>& bytes)
{
    const int32_t width = glyph.width + 2 * kMargin;
    bytes.assign(static_cast<size_t>(width) * static_cast<size_t>(glyph.height + 2 * kMargin), 0);
    for (int32_t y = 0; y < glyph.height; ++y) {
        std::copy_n(glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width, glyph.width,
                    bytes.begin() + static_cast<ptrdiff_t>(y + kMargin) * width + kMargin);
    }
}

} // namespace

GlyphAtlas::GlyphAtlas() : m_frameEnd(Frame::On(Phase::End).Subscribe([this] { DropIfOvergrown(); }))
{
    // Room for the glyphs of all but the largest labels, so that the first of a size does not grow them.
    constexpr size_t kKeptRoom = 96 * 96;
    m_drawn.coverage.reserve(kKeptRoom);
    m_margined.reserve(kKeptRoom);
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const FontFace& face, const GlyphLook& look)
{
    const auto [entry, isNew] = m_entries.try_emplace({face.id(), look});
    if (isNew) {
        face.Rasterize(look, m_drawn);
        entry->second = Store(m_drawn);
    }
    return entry->second;
}

GlyphAtlas::Entry GlyphAtlas::Store(const GlyphBitmap& glyph)
{
    if (glyph.coverage.empty() || std::max(glyph.width, glyph.height) + 2 * kMargin > kPageSide) {
        return {};
    }
    const int32_t width = glyph.width + 2 * kMargin;
    const int32_t height = glyph.height + 2 * kMargin;
    Shelf& shelf = ShelfFor(width, height);
    const int32_t left = std::exchange(shelf.used, shelf.used + width);
    WithMargin(glyph, m_margined);
    shelf.page->SetCoverage(left, shelf.top, width, m_margined);

    const Vector2 size(Vector2Int(width, height));
    const Vector2 inPage(Vector2Int(left, kPageSide - shelf.top - height));
    const Vector2 fromPen(Vector2Int(glyph.left - kMargin, glyph.top + kMargin - height));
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
        m_pages.push_back(Texture::OfCoverage(kPageSide, kPageSide));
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
