#pragma once

#include "engine/ui/canvas/Graphic.h"

namespace Engine {

class Sprite;

/// How an image shows a share of itself.
enum class ImageFill { None, Horizontal, Vertical, Radial };
ENGINE_ENUM(ImageFill, None, Horizontal, Vertical, Radial);

/// Shows a sprite, or else a whole texture, or else its plain colour. A sprite with a border is sliced: only its middle
/// stretches. A sprite of 100 pixels to the unit has one pixel to a canvas unit.
class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic);

public:
    Ref<Sprite> sprite() const { return m_sprite; }
    virtual void SetSprite(Ref<Sprite> sprite);

    Ref<Texture> texture() const { return m_texture; }
    void SetTexture(Ref<Texture> texture);

    /// Fits the picture into the rectangle without distorting it.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { Change(m_preserveAspect, preserve); }

    /// Fills the whole rectangle without distorting the picture, which loses what lies past the rectangle on two
    /// sides: a backdrop on a screen of another shape than its own. A sliced picture stretches as before.
    bool cover() const { return m_cover; }
    void SetCover(bool cover) { Change(m_cover, cover); }
    /// Where a cover cuts, on each axis: 0 keeps the left or bottom edge, 1 the right or top, and ½ cuts both alike.
    Vector2 coverFocus() const { return m_coverFocus; }
    void SetCoverFocus(Vector2 focus) { Change(m_coverFocus, focus); }

    void SetTiled(bool tiled) { Change(m_tiled, tiled); }

    /// A fill grows from the left, from the bottom, or clockwise from the top; or the other way when it is reversed. A
    /// sliced bar keeps its rounded end.
    ImageFill fill() const { return m_fill; }
    void SetFill(ImageFill fill) { Change(m_fill, fill); }
    void SetFillReversed(bool reversed) { Change(m_fillReversed, reversed); }

    /// From 0 to 1.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { Change(m_fillAmount, amount > 0 ? std::min(amount, 1.0f) : 0); }

    float PreferredLength(int32_t axis) override { return nativeSize()[axis]; }

protected:
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override;

private:
    Vector2 nativeSize() const;
    Rect FilledPart() const;

    Ref<Sprite> m_sprite;
    Ref<Texture> m_texture;
    bool m_preserveAspect = false;
    bool m_cover = false;
    Vector2 m_coverFocus{0.5f, 0.5f};
    bool m_tiled = false;
    float m_borderScale = 1;
    ImageFill m_fill = ImageFill::None;
    bool m_fillReversed = false;
    float m_fillAmount = 1;
};

} // namespace Engine
