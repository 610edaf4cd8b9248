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
/// Glyphs that the atlas has room for from the start; a font's digits and letters at a few sizes take some hundreds.
constexpr size_t kGlyphsRoom = 2048;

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
    m_stored.reserve(kGlyphsRoom);
    m_slots.assign(2 * kGlyphsRoom, 0);
    // As many pages as there may be before the frame's end drops them, and every shelf that they may hold.
    m_pages.reserve(2 * kMostPages);
    m_shelves.reserve(2 * kMostPages * kPageSide / kShelfStep);
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const FontFace& face, const GlyphLook& look)
{
    const Key key{face.id(), look};
    size_t slot = SlotOf(key);
    if (m_slots[slot] == 0) {
        face.Rasterize(look, m_drawn);
        if (2 * (m_stored.size() + 1) > m_slots.size()) {
            DoubleTheSlots();
            slot = SlotOf(key);
        }
        m_stored.push_back({key, Store(m_drawn)});
        m_slots[slot] = static_cast<uint32_t>(m_stored.size());
    }
    return m_stored[m_slots[slot] - 1].entry;
}

size_t GlyphAtlas::SlotOf(const Key& key) const
{
    uint64_t hash = (uint64_t{key.face} << 32 | key.look.id) * 0x9E3779B97F4A7C15U;
    hash ^= (uint64_t{key.look.pixelSize} << 16 | uint64_t{key.look.outlineQuarters} << 8 | uint64_t{key.look.bold}) *
            0xC2B2AE3D27D4EB4FU;
    hash ^= hash >> 29;
    const size_t mask = m_slots.size() - 1;
    for (auto slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot] == 0 || m_stored[m_slots[slot] - 1].key == key) {
            return slot;
        }
    }
}

void GlyphAtlas::DoubleTheSlots()
{
    m_slots.assign(2 * m_slots.size(), 0);
    for (size_t index = 0; index < m_stored.size(); ++index) {
        m_slots[SlotOf(m_stored[index].key)] = static_cast<uint32_t>(index + 1);
    }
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
        for (const Ref<Texture> page : m_pages) {
            Destroy(page);
        }
        // The lists keep their room for the glyphs to come.
        m_pages.clear();
        m_shelves.clear();
        m_stored.clear();
        std::ranges::fill(m_slots, 0);
    }
}

} // namespace Engine
