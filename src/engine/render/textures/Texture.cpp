/*
 * Holds an image either as a colour bitmap or as one coverage byte a pixel, and tracks what the
 * device's copy lacks. A new image or a mipmap change raises both the storage and the content
 * revision; an edit in place raises only the latter and widens the range of changed rows, which
 * TakeChangedRows hands over and empties. Once OnUploaded has dropped the pixels, edits in place,
 * cloning and mipmap changes throw, while SetBitmap can still supply a new image.
 */
#include "engine/render/textures/Texture.h"

#include "engine/core/types/Register.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {

ENGINE_REGISTER(Texture)
{
    type.Field("filter", &Texture::m_filter);
    type.Field("wrap", &Texture::m_wrap);
    type.Field("mipmaps", &Texture::m_mipmaps);
    type.Field("readable", &Texture::m_readable);
    type.Property("width", &Texture::width);
    type.Property("height", &Texture::height);
}

Ref<Texture> Texture::FromBitmap(Bitmap image)
{
    const Ref<Texture> texture = Create<Texture>();
    texture->SetBitmap(std::move(image));
    return texture;
}

Ref<Texture> Texture::OfCoverage(int32_t width, int32_t height)
{
    if (width < 0 || height < 0) {
        throw std::invalid_argument(fmt::format("A texture of {} by {} pixels", width, height));
    }
    const Ref<Texture> texture = Create<Texture>();
    texture->m_isCoverage = true;
    // The sides are widened before they are multiplied: 50000 by 50000 is 2,500,000,000, more than
    // an int32_t holds.
    texture->m_coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    texture->m_width = width;
    texture->m_height = height;
    texture->InvalidateStorage();
    return texture;
}

void Texture::SetCoverage(int32_t x, int32_t y, int32_t width, std::span<const uint8_t> bytes)
{
    if (!m_isCoverage) {
        throw std::logic_error(fmt::format("The texture '{}' is in colour, not of coverage", name()));
    }
    RequirePixels("changed in place");
    // Twelve bytes at a width of 4 make 3 rows. Thirteen also divide to 3, but 3 * 4 is not 13, so
    // the check below throws. A width of 0 passes only without bytes.
    const int32_t height = width > 0 ? static_cast<int32_t>(bytes.size() / static_cast<size_t>(width)) : 0;
    if (x < 0 || y < 0 || width < 0 || x + width > m_width || y + height > m_height ||
        static_cast<size_t>(width) * static_cast<size_t>(height) != bytes.size()) {
        throw std::out_of_range(fmt::format("{} bytes in rows of {} at ({}, {}) do not fit the texture '{}'",
                                            bytes.size(), width, x, y, name()));
    }
    for (int32_t row = 0; row < height; ++row) {
        std::ranges::copy(
            bytes.subspan(static_cast<size_t>(row) * static_cast<size_t>(width), static_cast<size_t>(width)),
            m_coverage.begin() + static_cast<ptrdiff_t>(y + row) * m_width + x);
    }
    if (height > 0) {
        MarkRowsChanged({y, y + height});
    }
}

void Texture::SetBitmap(Bitmap image)
{
    m_isCoverage = false;
    m_coverage = {};
    m_bitmap = std::move(image);
    m_width = m_bitmap.width();
    m_height = m_bitmap.height();
    // Rows still noted here belong to the replaced image, and may not even exist in the new one.
    m_changedRows = {};
    InvalidateStorage();
}

void Texture::SetPixels(int32_t x, int32_t y, const Bitmap& pixels)
{
    RequirePixels("changed in place");
    m_bitmap.Paste(x, y, pixels);
    if (!pixels.empty()) {
        MarkRowsChanged({y, y + pixels.height()});
    }
}

void Texture::SetMipmaps(bool mipmaps)
{
    if (m_mipmaps != mipmaps) {
        RequirePixels("given smaller copies");
        if (m_isCoverage) {
            throw std::logic_error(fmt::format("The texture '{}' of coverage has no smaller copies", name()));
        }
        m_mipmaps = mipmaps;
        InvalidateStorage();
    }
}

void Texture::OnClonedFrom(const Object& source)
{
    const auto& texture = static_cast<const Texture&>(source);
    texture.RequirePixels("copied");
    if (texture.m_isCoverage) {
        m_isCoverage = true;
        m_coverage = texture.m_coverage;
        m_width = texture.m_width;
        m_height = texture.m_height;
        InvalidateStorage();
        return;
    }
    SetBitmap(texture.m_bitmap);
}

void Texture::MarkRowsChanged(RowRange rows)
{
    if (!m_changedRows.empty()) {
        // A single range is kept, so {2, 5} and {8, 10} become {2, 10}, with the unchanged rows
        // between them.
        rows = {std::min(rows.first, m_changedRows.first), std::max(rows.end, m_changedRows.end)};
    }
    m_changedRows = rows;
    ++m_contentRevision;
}

RowRange Texture::TakeChangedRows()
{
    return std::exchange(m_changedRows, {});
}

void Texture::OnUploaded()
{
    // Rows not yet taken still need the pixels as their source. Width and height stay when the
    // pixels go, which is how pixelsReleased() tells this state from a texture that never had an
    // image.
    if (!m_readable && m_changedRows.empty()) {
        m_bitmap = {};
        m_coverage = {};
    }
}

void Texture::RequirePixels(const char* action) const
{
    if (pixelsReleased()) {
        throw std::logic_error(fmt::format("The texture '{}' cannot be {}: it is not readable, and its pixels are "
                                           "only on the device",
                                           name(), action));
    }
}

} // namespace Engine
