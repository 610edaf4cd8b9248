#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

class Sprite;

/// Draws a sprite with its pivot at the object's origin. Neighbours in the drawing order that share a texture and a
/// material are one draw call, whatever their colours.
class SpriteRenderer final : public Renderer {
    ENGINE_TYPE(SpriteRenderer, Renderer);

public:
    Ref<Sprite> sprite() const { return m_sprite; }
    void SetSprite(Ref<Sprite> sprite) { m_sprite = sprite; }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// Mirrors it about the pivot.
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    void Draw(DrawList& list, const DrawView& view) override;

protected:
    std::optional<Bounds> ContentBounds() const override;

private:
    /// A part of the sprite around its pivot, mirrored where it is flipped: its size is negative there.
    Rect Area(Rect area) const;

    Ref<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace Engine
