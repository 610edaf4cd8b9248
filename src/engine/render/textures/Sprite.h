#pragma once

#include "engine/core/Object.h"
#include "engine/core/math/Rect.h"
#include "engine/render/textures/Texture.h"

namespace Engine {

/// A named rectangle of a texture.
class Sprite final : public Object {
    ENGINE_TYPE(Sprite, Object);

public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    Sprite() = default;
    /// An empty rectangle stands for the whole texture.
    explicit Sprite(Ref<Texture> texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                    float pixelsPerUnit = kDefaultPixelsPerUnit, Vector4 border = {})
        : m_texture(texture), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit), m_border(border)
    {}

    Ref<Texture> texture() const { return m_texture; }
    /// In pixels from the texture's bottom left corner.
    Rect rect() const;
    /// The point that stands at its object's origin, as fractions of the size.
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    /// The pixels that do not stretch when it is sliced: left, bottom, right, top.
    Vector4 border() const { return m_border; }
    /// The part of `rect` outside which every pixel is clear, so far that a smooth filter takes nothing from beyond it:
    /// drawing only that part draws the same picture. All of `rect` unless the packer found a smaller one.
    ///
    /// A sheet may keep only this part of a frame, so that the rest of `rect` lies over other frames or beyond the
    /// texture: whatever draws a frame of a sheet draws this part alone.
    Rect visibleRect() const;
    void SetVisibleRect(Rect rect) { m_visibleRect = rect; }

    /// `rect` as fractions of the texture.
    Rect uvRect() const;
    /// What it covers around its pivot, in units.
    Rect localRect() const;
    /// The same two of `visibleRect`.
    Rect visibleUvRect() const;
    Rect visibleLocalRect() const;

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = kDefaultPixelsPerUnit;
    Vector4 m_border;
    Rect m_visibleRect;
};

} // namespace Engine
