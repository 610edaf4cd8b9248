#pragma once

#include "engine/core/Object.h"
#include "engine/core/math/Rect.h"

#include <span>
#include <vector>

namespace Engine {

class Material;
class Texture;

/// The picture of one character. Lengths are in pixels from the pen's place on the baseline, y up.
struct BitmapGlyph {
    ENGINE_STRUCT(BitmapGlyph);

    int32_t code = 0;
    /// As fractions of the texture.
    Rect uv;
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    int32_t advance = 0;
};

/// A fixed set of characters that were drawn in advance on one texture, such as the digits of damage numbers.
class BitmapFont final : public Object {
    ENGINE_TYPE(BitmapFont, Object);

public:
    BitmapFont() = default;
    BitmapFont(Ref<Texture> texture, std::vector<BitmapGlyph> glyphs, int32_t fontSize);

    Ref<Texture> texture() const { return m_texture; }
    /// The authored one, or else a plain one with the font's texture; null without either.
    Ref<Material> material();

    int32_t fontSize() const { return m_fontSize; }
    int32_t ascent() const { return m_ascent; }
    int32_t lineHeight() const { return m_lineHeight; }

    std::span<const BitmapGlyph> glyphs() const { return m_glyphs; }
    /// Null when the font lacks the character.
    const BitmapGlyph* FindGlyph(int32_t code) const;

protected:
    void OnTeardown() override;

private:
    Ref<Texture> m_texture;
    Ref<Material> m_material;
    Ref<Material> m_plainMaterial;
    int32_t m_fontSize = 0;
    int32_t m_ascent = 0;
    int32_t m_lineHeight = 0;
    std::vector<BitmapGlyph> m_glyphs;
};

} // namespace Engine
