#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/text/FontFace.h"

#include <vector>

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

    /// Draws the glyph the first time that it is asked for. What it gives holds until the next call.
    const Entry& Find(const FontFace& face, const GlyphLook& look);

private:
    struct Key {
        uint32_t face = 0;
        GlyphLook look;

        bool operator==(const Key&) const = default;
    };
    struct Stored {
        Key key;
        Entry entry;
    };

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
    /// Where the key is in `m_slots`, or the empty slot where it would go.
    size_t SlotOf(const Key& key) const;
    void DoubleTheSlots();

    /// The glyphs drawn, found through a table of slots, open and at most half full, that each hold an index into
    /// them and 1, or 0. Both have room from the start for more glyphs than a battle draws, so that a new glyph takes
    /// nothing from the heap.
    std::vector<Stored> m_stored;
    std::vector<uint32_t> m_slots;
    /// A glyph as drawn and with its margin: kept, so that drawing a new glyph takes nothing from the heap.
    GlyphBitmap m_drawn;
    std::vector<uint8_t> m_margined;
    std::vector<Ref<Texture>> m_pages;
    std::vector<Shelf> m_shelves;
    Subscription m_frameEnd;
};

} // namespace Engine
