/*
 * Chooses what part of a picture to show, where, and by which of the ImageShapes methods.
 * BuildMesh takes its texture and size from the sprite or else the texture, adjusts the rectangle
 * or the texture region for the aspect, and then draws with the fill applied. A new picture also
 * marks the layout dirty, because the preferred length comes from the native size.
 */
#include "engine/ui/images/Image.h"

#include "engine/core/types/Register.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/images/ImageShapes.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {
namespace {

float UnitsPerPixel(const Sprite& sprite)
{
    return Sprite::kDefaultPixelsPerUnit / sprite.pixelsPerUnit();
}

// Needs a size above zero on both axes. A 50 by 50 picture in a room of 200 by 100 is scaled by
// the smaller ratio, 2, and becomes 100 by 100 in the centre.
Rect FitInside(Rect room, Vector2 size)
{
    const Vector2 fitted = size * std::min(room.width / size.x, room.height / size.y);
    return {room.center() - fitted / 2, fitted};
}

/// The part of the picture, in shares of it, that has the shape of `room`; `focus` shares out what is cut.
Rect CoveredPart(Rect room, Vector2 size, Vector2 focus)
{
    // The larger ratio leaves no gap. For a 100 by 100 picture in a room of 200 by 100 it is 2, so
    // the full width and half the height show; a focus of 0.5 starts that half at 0.25.
    const float scale = std::max(room.width / size.x, room.height / size.y);
    const Vector2 shown(room.width / (size.x * scale), room.height / (size.y * scale));
    return {Scale(Vector2(1, 1) - shown, Vector2(Math::Clamp01(focus.x), Math::Clamp01(focus.y))), shown};
}

} // namespace

ENGINE_REGISTER(Image)
{
    type.Field("sprite", &Image::m_sprite).Optional();
    type.Field("texture", &Image::m_texture).Optional();
    type.Field("preserveAspect", &Image::m_preserveAspect);
    type.Field("cover", &Image::m_cover);
    type.Field("coverFocus", &Image::m_coverFocus);
    type.Field("tiled", &Image::m_tiled);
    type.Field("borderScale", &Image::m_borderScale);
    type.Field("fill", &Image::m_fill);
    type.Field("fillReversed", &Image::m_fillReversed);
    type.Field("fillAmount", &Image::m_fillAmount);
}

void Image::SetSprite(Ref<Sprite> sprite)
{
    if (Change(m_sprite, sprite)) {
        Layout::MarkDirty(*transform());
    }
}

void Image::SetTexture(Ref<Texture> texture)
{
    if (Change(m_texture, texture)) {
        Layout::MarkDirty(*transform());
    }
}

Vector2 Image::nativeSize() const
{
    if (m_sprite) {
        return m_sprite->rect().size() * UnitsPerPixel(*m_sprite);
    }
    return m_texture ? Vector2(Vector2Int(m_texture->width(), m_texture->height())) : Vector2();
}

Rect Image::FilledPart() const
{
    // Reversed, the part ends at 1 instead of starting at 0: an amount of 0.3 covers 0.7 to 1.
    const float start = m_fillReversed ? 1 - m_fillAmount : 0;
    if (m_fill == ImageFill::Horizontal) {
        return {start, 0, m_fillAmount, 1};
    }
    return m_fill == ImageFill::Vertical ? Rect(0, start, 1, m_fillAmount) : Rect(0, 0, 1, 1);
}

void Image::BuildMesh(QuadMesh& mesh, Rect rect, float)
{
    ImageShapes shapes{.texture = m_sprite ? m_sprite->texture() : m_texture, .color = color()};
    // A picture that has been unloaded shows as nothing, not as a white box.
    if (!shapes.texture && (m_sprite.isSet() || m_texture.isSet())) {
        return;
    }
    const Vector2 size = nativeSize();
    const bool sized = size.x > 0 && size.y > 0;
    if (sized) {
        shapes.size = size * m_borderScale;
        // Fitting comes first, so with cover set as well the rectangle already has the picture's
        // shape and nothing is cut.
        rect = m_preserveAspect ? FitInside(rect, size) : rect;
    }
    if (m_sprite) {
        shapes.uv = m_sprite->uvRect();
        shapes.border = m_sprite->border() * (UnitsPerPixel(*m_sprite) * m_borderScale);
    }
    // A sliced picture would lose its corners, so it stretches instead.
    if (m_cover && sized && shapes.border == Vector4() && rect.width > 0 && rect.height > 0) {
        shapes.uv = PartOf(shapes.uv, CoveredPart(rect, size, m_coverFocus));
    }

    // A radial fill goes before tiling and borders, and ignores both. Tiled and sliced pictures
    // fill by shrinking their place, which keeps tiles and corners undistorted, while a plain one
    // is cut together with its place.
    if (m_fill == ImageFill::Radial) {
        shapes.AddSector(mesh, rect, Math::Clamp01(m_fillAmount), !m_fillReversed);
    } else if (m_tiled && shapes.texture) {
        shapes.AddTiled(mesh, PartOf(rect, FilledPart()));
    } else if (shapes.border != Vector4()) {
        shapes.AddSliced(mesh, PartOf(rect, FilledPart()));
    } else {
        shapes.AddPart(mesh, rect, FilledPart());
    }
}

} // namespace Engine
