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

void Texture::SetBitmap(Bitmap image)
{
    m_bitmap = std::move(image);
    m_width = m_bitmap.width();
    m_height = m_bitmap.height();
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
        m_mipmaps = mipmaps;
        InvalidateStorage();
    }
}

void Texture::OnClonedFrom(const Object& source)
{
    const auto& texture = static_cast<const Texture&>(source);
    texture.RequirePixels("copied");
    SetBitmap(texture.m_bitmap);
}

void Texture::MarkRowsChanged(RowRange rows)
{
    if (!m_changedRows.empty()) {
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
    if (!m_readable && m_changedRows.empty()) {
        m_bitmap = {};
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
