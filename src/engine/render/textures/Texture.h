#pragma once

#include "engine/core/Object.h"
#include "engine/render/image/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

enum class TextureFilter : int32_t { Point, Bilinear };
ENGINE_ENUM(TextureFilter, Point, Bilinear);

enum class TextureWrap : int32_t { Repeat, Clamp, Mirror };
ENGINE_ENUM(TextureWrap, Repeat, Clamp, Mirror);

/// Rows of an image, from `first` up to but excluding `end`.
struct RowRange {
    int32_t first = 0;
    int32_t end = 0;

    bool empty() const { return end <= first; }
};

/// An image to draw with. Texture coordinate (0, 0) is the image's bottom left corner.
///
/// Once the device holds the whole image, the texture lets its own pixels go, unless it is marked readable: the
/// device draws from its copy, and nothing else reads them. A texture whose pixels are changed in place after its
/// first drawing (a glyph atlas that grows) has to be marked readable.
class Texture : public Object {
    ENGINE_TYPE(Texture, Object);

public:
    static Ref<Texture> FromBitmap(Bitmap image);
    /// A texture of one byte a pixel that draws as white with that byte as its opacity, such as a page of glyphs: a
    /// quarter of the memory of one in colour, here and on the device. It starts clear.
    static Ref<Texture> OfCoverage(int32_t width, int32_t height);

    virtual int32_t width() const { return m_width; }
    virtual int32_t height() const { return m_height; }
    /// A texture without pixels draws as white.
    virtual bool hasPixels() const { return m_width > 0 && m_height > 0; }

    /// Empty once the pixels have been let go, and for a texture of coverage.
    const Bitmap& bitmap() const { return m_bitmap; }
    void SetBitmap(Bitmap image);
    /// Replaces a rectangle, whose top left corner is (x, y) in the image. Throws unless it fits, or once the pixels
    /// have been let go.
    void SetPixels(int32_t x, int32_t y, const Bitmap& pixels);

    bool isCoverage() const { return m_isCoverage; }
    /// A texture of coverage's bytes, a row after another from the top. Empty once they have been let go.
    std::span<const uint8_t> coverage() const { return m_coverage; }
    /// Replaces a rectangle of a texture of coverage, whose top left corner is (x, y), with rows of `width` bytes.
    /// Throws unless it fits, for a texture in colour, or once the bytes have been let go.
    void SetCoverage(int32_t x, int32_t y, int32_t width, std::span<const uint8_t> bytes);
    /// What its pixels take here, in bytes; nothing once they have been let go.
    size_t pixelBytes() const { return m_bitmap.pixels().size_bytes() + m_coverage.size(); }

    /// Keeps the pixels after the device has its copy.
    bool readable() const { return m_readable; }
    void SetReadable(bool readable) { m_readable = readable; }
    /// Whether the pixels were let go after the device took its copy.
    bool pixelsReleased() const { return hasPixels() && m_bitmap.empty() && m_coverage.empty(); }

    TextureFilter filter() const { return m_filter; }
    void SetFilter(TextureFilter filter) { m_filter = filter; }
    TextureWrap wrap() const { return m_wrap; }
    void SetWrap(TextureWrap wrap) { m_wrap = wrap; }

    /// Keeps copies at a half and a quarter of the size, for a texture that is mostly shown smaller than it is. Any
    /// change remakes them, so this is not for a texture that changes often. Throws once the pixels have been let go,
    /// since the copies are made from them.
    bool mipmaps() const { return m_mipmaps; }
    void SetMipmaps(bool mipmaps);

    void OnClonedFrom(const Object& source) override;

    // For the device.
    uint64_t storageRevision() const { return m_storageRevision; }
    /// Moves on with every change of the pixels or of the storage.
    uint64_t contentRevision() const { return m_contentRevision; }
    void MarkRowsChanged(RowRange rows);
    RowRange TakeChangedRows();
    /// Called by the device once its copy holds every row: lets the pixels go unless the texture is readable.
    void OnUploaded();

protected:
    /// The device's copy has to be made anew.
    void InvalidateStorage()
    {
        ++m_storageRevision;
        ++m_contentRevision;
    }

private:
    void RequirePixels(const char* action) const;

    Bitmap m_bitmap;
    std::vector<uint8_t> m_coverage;
    bool m_isCoverage = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_readable = false;
    TextureFilter m_filter = TextureFilter::Bilinear;
    TextureWrap m_wrap = TextureWrap::Clamp;
    bool m_mipmaps = false;
    uint64_t m_storageRevision = 1;
    uint64_t m_contentRevision = 1;
    RowRange m_changedRows;
};

} // namespace Engine
