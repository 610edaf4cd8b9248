/*
 * Converts a sprite's pixel rectangles into fractions of the texture and into units around the
 * pivot. A rectangle equal to Rect() means unset: the main one then stands for the whole texture,
 * and the visible one for the main one.
 */
#include "engine/render/textures/Sprite.h"

#include "engine/core/types/Register.h"

namespace Engine {
namespace {

Vector2 SpriteSizeOf(const Texture& texture)
{
    return Vector2(Vector2Int(texture.width(), texture.height()));
}

} // namespace

ENGINE_REGISTER(Sprite)
{
    type.Field("texture", &Sprite::m_texture);
    type.Field("rect", &Sprite::m_rect);
    type.Field("pivot", &Sprite::m_pivot);
    type.Field("pixelsPerUnit", &Sprite::m_pixelsPerUnit);
    type.Field("border", &Sprite::m_border);
    type.Field("visibleRect", &Sprite::m_visibleRect);
}

Rect Sprite::rect() const
{
    // Without a texture there is no size to take, so an unset rectangle is returned as it is.
    return m_rect == Rect() && m_texture ? Rect({}, SpriteSizeOf(*m_texture)) : m_rect;
}

Rect Sprite::visibleRect() const
{
    return m_visibleRect == Rect() ? rect() : m_visibleRect;
}

Rect Sprite::uvRect() const
{
    if (m_rect == Rect() || !m_texture) {
        return {0, 0, 1, 1};
    }
    // At least 1 a side, against division by zero. In a texture 256 wide, x = 128 and width 64
    // become 0.5 and 0.25.
    const Vector2 size = Max(SpriteSizeOf(*m_texture), Vector2::One());
    return {m_rect.x / size.x, m_rect.y / size.y, m_rect.width / size.x, m_rect.height / size.y};
}

Rect Sprite::localRect() const
{
    // Without a positive scale the size is zero instead of a division by zero. 200x100 pixels at
    // 100 per unit with a centred pivot give 2x1 units from (-1, -0.5).
    const Vector2 size = m_pixelsPerUnit > 0 ? rect().size() / m_pixelsPerUnit : Vector2();
    return {-Scale(size, m_pivot), size};
}

Rect Sprite::visibleUvRect() const
{
    if (m_visibleRect == Rect() || !m_texture) {
        return uvRect();
    }
    const Vector2 size = Max(SpriteSizeOf(*m_texture), Vector2::One());
    return {m_visibleRect.x / size.x, m_visibleRect.y / size.y, m_visibleRect.width / size.x,
            m_visibleRect.height / size.y};
}

Rect Sprite::visibleLocalRect() const
{
    const Rect whole = localRect();
    if (m_visibleRect == Rect() || m_pixelsPerUnit <= 0) {
        return whole;
    }
    // Both rectangles count from the texture's corner, so their difference is the inset: x = 120
    // within a rectangle at 100 starts 0.2 units further right, at 100 pixels per unit.
    const Vector2 offset = (m_visibleRect.position() - rect().position()) / m_pixelsPerUnit;
    return {whole.position() + offset, m_visibleRect.size() / m_pixelsPerUnit};
}

} // namespace Engine
