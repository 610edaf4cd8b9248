#include "engine/render/textures/Texture.h"

#include "engine/core/types/Register.h"

#include <algorithm>
#include <utility>

namespace Engine {

ENGINE_REGISTER(Texture)
{
    type.Field("filter", &Texture::m_filter);
    type.Field("wrap", &Texture::m_wrap);
    type.Field("mipmaps", &Texture::m_mipmaps);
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
    m_changedRows = {};
    InvalidateStorage();
}

void Texture::SetPixels(int32_t x, int32_t y, const Bitmap& pixels)
{
    m_bitmap.Paste(x, y, pixels);
    if (!pixels.empty()) {
        MarkRowsChanged({y, y + pixels.height()});
    }
}

void Texture::SetMipmaps(bool mipmaps)
{
    if (std::exchange(m_mipmaps, mipmaps) != mipmaps) {
        InvalidateStorage();
    }
}

void Texture::OnClonedFrom(const Object& source)
{
    SetBitmap(static_cast<const Texture&>(source).m_bitmap);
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

} // namespace Engine
