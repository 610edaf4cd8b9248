/*
 * Looks up glyphs by character code and supplies the material that a font is drawn with. An
 * authored material takes precedence; otherwise the font makes a plain one on first request, keeps
 * it, and destroys it at teardown.
 */
#include "engine/render/textures/BitmapFont.h"

#include "engine/core/types/Register.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(BitmapGlyph)
{
    type.Field("code", &BitmapGlyph::code);
    type.Field("uv", &BitmapGlyph::uv);
    type.Field("minX", &BitmapGlyph::minX);
    type.Field("maxX", &BitmapGlyph::maxX);
    type.Field("minY", &BitmapGlyph::minY);
    type.Field("maxY", &BitmapGlyph::maxY);
    type.Field("advance", &BitmapGlyph::advance);
}

ENGINE_REGISTER(BitmapFont)
{
    type.Field("texture", &BitmapFont::m_texture);
    type.Field("material", &BitmapFont::m_material).Optional();
    type.Field("fontSize", &BitmapFont::m_fontSize);
    type.Field("ascent", &BitmapFont::m_ascent);
    type.Field("lineHeight", &BitmapFont::m_lineHeight);
    type.Field("glyphs", &BitmapFont::m_glyphs);
}

// Ascent and line height start out equal to the size: a font of size 32 gets 32 for both.
BitmapFont::BitmapFont(Ref<Texture> texture, std::vector<BitmapGlyph> glyphs, int32_t fontSize)
    : m_texture(texture), m_fontSize(fontSize), m_ascent(fontSize), m_lineHeight(fontSize), m_glyphs(std::move(glyphs))
{}

Ref<Material> BitmapFont::material()
{
    if (m_material) {
        return m_material;
    }
    if (!m_plainMaterial && m_texture) {
        // A clone, since the name and texture set below would otherwise change the built-in
        // material for all its users.
        m_plainMaterial = Clone(BuiltinMaterial(BuiltinShader::Plain));
        m_plainMaterial->SetName(name());
        m_plainMaterial->SetMainTexture(m_texture);
    }
    return m_plainMaterial;
}

const BitmapGlyph* BitmapFont::FindGlyph(int32_t code) const
{
    // A linear search, in which the first of several glyphs with one code wins. The result points
    // into m_glyphs and lives no longer than its elements.
    const auto found = std::ranges::find(m_glyphs, code, &BitmapGlyph::code);
    return found != m_glyphs.end() ? &*found : nullptr;
}

void BitmapFont::OnTeardown()
{
    // Only the font's own clone; the authored material and the texture are left alone.
    Destroy(m_plainMaterial);
}

} // namespace Engine
