#pragma once

#include "engine/core/ByteSource.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

/// One glyph of a shaped run. Lengths are in ems.
struct ShapedGlyph {
    uint32_t id = 0;
    uint32_t character = 0; ///< Index, in the whole text, of the first character of its cluster.
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// One way to draw a glyph.
struct GlyphLook {
    uint32_t id = 0;
    uint16_t pixelSize = 0;
    uint8_t outlineQuarters = 0; ///< How far the shape is grown on every side, in quarters of a pixel.
    bool bold = false;

    auto operator<=>(const GlyphLook&) const = default;
};

/// The coverage of a glyph, top row first. `left` and `top` place its corner relative to the pen, y up.
struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<uint8_t> coverage;
};

/// One face of a font file: shapes text with HarfBuzz and draws glyphs with FreeType.
class FontFace {
public:
    /// Gives a font file's bytes, to be kept by the face.
    using ReadBytes = std::function<std::vector<uint8_t>()>;

    /// Null when the bytes are not a scalable font or have no such face. The face keeps a copy of them.
    static std::unique_ptr<FontFace> Open(std::span<const uint8_t> bytes, int32_t faceIndex);
    /// A face that reads its file and opens it the first time that it is asked for anything: a font that only
    /// supplies what other fonts lack, such as a script that few texts use, costs nothing until a text needs it. Null
    /// when `first` is plainly no font file or has no such face; `first` is not kept. Once read, bytes that turn out to
    /// be no scalable font leave a face without glyphs.
    static std::unique_ptr<FontFace> OpenWhenNeeded(std::span<const uint8_t> first, ReadBytes read, int32_t faceIndex);
    /// A face over a file that is read a piece at a time, such as a bundle's payload kept in blocks: opened the first
    /// time that it is asked for anything, it reads only the tables that shaping and drawing use and the glyphs that
    /// are drawn. The file's header is read at once: null when it is plainly no font file or has no such face. Bytes
    /// that cannot be read leave out what needs them, which is logged once.
    static std::unique_ptr<FontFace> OpenWhenNeeded(std::shared_ptr<ByteSource> file, int32_t faceIndex);

    ~FontFace();

    /// The bytes that the font library still held as faces ended, all faces so far, which the faces then freed: a
    /// damaged glyph of a file read a piece at a time leaves what was read of it with the library.
    static uint64_t BytesLeftByTheLibrary();

    /// Differs between all faces ever opened.
    uint32_t id() const { return m_id; }

    /// False for a face opened when needed that has not been needed yet.
    bool isRead() const { return !m_read && !m_file; }

    bool HasGlyph(char32_t code) const;

    /// Appends the glyphs of the characters `begin` to `end` of `text`.
    void Shape(std::u32string_view text, size_t begin, size_t end, std::vector<ShapedGlyph>& glyphs) const;

    GlyphBitmap Rasterize(const GlyphLook& look) const;
    /// Draws into `bitmap`, whose coverage keeps its room from one glyph to the next; empty when there is nothing to
    /// draw.
    void Rasterize(const GlyphLook& look, GlyphBitmap& bitmap) const;

private:
    struct Handles;

    FontFace(std::unique_ptr<Handles> handles, ReadBytes read, std::shared_ptr<ByteSource> file, int32_t faceIndex);

    /// Null for a face whose bytes are no scalable font.
    const Handles* handles() const;

    // Read and opened at the first need, which only the main thread has.
    mutable std::unique_ptr<Handles> m_handles;
    mutable ReadBytes m_read;
    mutable std::shared_ptr<ByteSource> m_file;
    int32_t m_faceIndex;
    uint32_t m_id;
};

} // namespace Engine
