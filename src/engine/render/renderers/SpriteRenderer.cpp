/*
 * Draws a sprite as one tinted quad. Bounds come from the sprite's whole rectangle while the quad
 * covers only its visible part; both go through Area, so that a flip moves them alike.
 */
#include "engine/render/renderers/SpriteRenderer.h"

#include "engine/core/types/Register.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(SpriteRenderer)
{
    type.Field("sprite", &SpriteRenderer::m_sprite).Optional();
    type.Field("color", &SpriteRenderer::m_color);
    type.Field("flipX", &SpriteRenderer::m_flipX);
    type.Field("flipY", &SpriteRenderer::m_flipY);
}

Rect SpriteRenderer::Area(Rect area) const
{
    // Flipped in x, an area from x = -1 with width 3 starts at 1 with width -3, and so spans 1
    // down to -2.
    const Vector2 mirror(m_flipX ? -1 : 1, m_flipY ? -1 : 1);
    return {Scale(area.position(), mirror), Scale(area.size(), mirror)};
}

std::optional<Bounds> SpriteRenderer::ContentBounds() const
{
    if (!m_sprite) {
        return std::nullopt;
    }
    const Rect area = Area(m_sprite->localRect());
    return Transformed({area.center(), area.size()}, transform()->localToWorld());
}

void SpriteRenderer::Draw(DrawList& list, const DrawView&)
{
    // Bounds do not depend on the texture or the colour, so a sprite that fades to alpha 0 is
    // still placed but adds no quad.
    if (m_sprite && m_sprite->texture() && m_color.a > 0) {
        // Only the part that shows anything, which may be all that a sheet keeps of the frame.
        list.AddQuads(MakeState(m_sprite->texture()),
                      MakeQuad(Area(m_sprite->visibleLocalRect()), m_sprite->visibleUvRect(), m_color),
                      transform()->localToWorld());
    }
}

} // namespace Engine
