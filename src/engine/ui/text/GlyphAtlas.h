#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/text/FontFace.h"

#include <map>

namespace Engine {

class Texture;

/// The service that keeps drawn glyphs, white on clear, in textures of coverage that all labels share. When it has
/// grown too large it destroys them at the end of a frame; the labels on show notice, and ask for their glyphs again.
class GlyphAtlas {
public:
    struct Entry {
        Ref<Texture> texture; ///< Null for a glyph without ink.
        Rect uv;
        Rect place; ///< In pixels from the pen.
    };

    GlyphAtlas();

    const Entry& Find(const FontFace& face, const GlyphLook& look);

private:
    /// A row of a page, which is filled from the left with glyphs of about its height.
    struct Shelf {
        Ref<Texture> page;
        int32_t top = 0;
        int32_t height = 0;
        int32_t used = 0;
    };

    Entry Store(const GlyphBitmap& glyph);
    Shelf& ShelfFor(int32_t width, int32_t height);
    void DropIfOvergrown();

    std::map<std::pair<uint32_t, GlyphLook>, Entry> m_entries;
    /// A glyph as drawn and with its margin: kept, so that a new glyph takes only its entry from the heap.
    GlyphBitmap m_drawn;
    std::vector<uint8_t> m_margined;
    std::vector<Ref<Texture>> m_pages;
    std::vector<Shelf> m_shelves;
    Subscription m_frameEnd;
};

} // namespace Engine
