/*
 * Fills a material's values from its shader, works out the state and keyword bits for a draw, and
 * converts values to maps by name for the type system. Construction, loading and copying all end
 * in SetShader, which adds the declared properties that the block lacks. Queue and tags come from
 * the material first and from its shader otherwise.
 */
#include "engine/render/materials/Material.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/textures/Texture.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// The initial value is four numbers whatever the type: Float and Int use only the first, while
// matrices and textures ignore them.
PropertyValue InitialValue(const ShaderProperty& property)
{
    const auto [x, y, z, w] = property.initial;
    switch (property.type) {
    case PropertyType::Float:
        return x;
    case PropertyType::Int:
        return ToInt32(x);
    case PropertyType::Vector:
        return Vector4(x, y, z, w);
    case PropertyType::Matrix:
        return Matrix4x4();
    default:
        return Ref<Texture>();
    }
}

/// A number outside the enumeration reads as its nearest end.
template <class E>
E MaterialResolve(StateSetting setting, const PropertyBlock& values, E last)
{
    // The setting is a fixed number or the id of a property, read anew on each call. With
    // OneMinusSourceAlpha (10) as the last, 42 gives 10 and -3 gives 0. For depthWrite, any number
    // above 0 clamps to 1, which is true.
    const int32_t number = setting.property != kNoProperty ? values.GetInt(setting.property) : setting.value;
    return static_cast<E>(Math::Clamp(number, 0, static_cast<int32_t>(last)));
}

} // namespace

// Entries are picked by their stored kind, so each Vector4 shows up under both "vectors" and
// "colors". Integers, matrices, buffers and arrays show up in none of the registered maps.
template <class T, class Stored>
Material::ByName<T> Material::Values() const
{
    ByName<T> values;
    for (const auto& [id, value] : entries()) {
        if (const Stored* stored = std::get_if<Stored>(&value)) {
            values.emplace(PropertyName(id), T(*stored));
        }
    }
    return values;
}

// Merges into the block: entries that the map does not name stay, and one of another kind under
// the same name is replaced.
template <class T, class Stored>
void Material::SetValues(const ByName<T>& values)
{
    for (const auto& [name, value] : values) {
        Set(PropertyIdOf(name), Stored(value));
    }
}

ENGINE_REGISTER(Material)
{
    using TextureRef = Ref<Texture>;
    type.Field("shader", &Material::m_shader).Optional();
    type.Field("renderQueue", &Material::m_renderQueue);
    type.Field("tags", &Material::m_tags);
    type.Property("shaderName", &Material::shaderName, &Material::SetShaderName);
    type.Property("keywords", &Material::keywords, &Material::SetKeywords);
    type.Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture).Optional();
    type.Property("floats", &Material::Values<float, float>, &Material::SetValues<float, float>);
    type.Property("vectors", &Material::Values<Vector4, Vector4>, &Material::SetValues<Vector4, Vector4>);
    type.Property("colors", &Material::Values<Color, Vector4>, &Material::SetValues<Color, Vector4>);
    type.Property("textures", &Material::Values<TextureRef, TextureRef>, &Material::SetValues<TextureRef, TextureRef>);
}

Material::Material(Ref<Shader> shader)
{
    // The shader must not be null here, unlike in SetShader, because its name is read first.
    SetName(shader->name());
    SetShader(shader);
}

void Material::OnFieldsLoaded()
{
    // Values already in the block survive, since SetShader only fills gaps.
    SetShader(m_shader.isSet() ? m_shader : BuiltinMaterial(BuiltinShader::Plain)->shader());
}

// A clone of "Wood" is named "Wood(Clone)"; cloning that one adds the suffix again.
void Material::OnClonedFrom(const Object& source)
{
    CopyPropertiesFrom(static_cast<const Material&>(source));
    // So that whoever swaps materials for copies can tell a copy from the original.
    SetName(source.name() + std::string(kCloneSuffix));
}

void Material::CopyPropertiesFrom(const Material& other)
{
    // Assigning the bases replaces the whole block and keyword list, so values that only this
    // material had are dropped.
    PropertyBlock::operator=(other);
    KeywordSet::operator=(other);
    m_renderQueue = other.m_renderQueue;
    m_tags = other.m_tags;
    // The copied block may lack properties that this material's own shader declares; setting the
    // same shader again fills them in.
    SetShader(m_shader);
}

void Material::SetShader(Ref<Shader> shader)
{
    m_shader = shader;
    if (!shader) {
        return;
    }
    for (const ShaderProperty& property : shader->source().properties) {
        // Any entry counts, even a null texture or a value of another kind. Entries that the new
        // shader does not declare stay too.
        if (Find(property.id) == nullptr) {
            Set(property.id, InitialValue(property));
        }
    }
}

std::string Material::shaderName() const
{
    return m_shader ? m_shader->name() : std::string();
}

void Material::SetShaderName(const std::string& name)
{
    // The search comes before any change, so an unknown name throws and leaves the current shader
    // in place.
    const Ref<Shader> shader = Shader::Find(name);
    if (!shader) {
        throw ValueError(fmt::format("there is no shader named '{}'", name));
    }
    SetShader(shader);
}

bool Material::HasProperty(PropertyId id) const
{
    // A value set for a property that the shader does not declare does not count.
    return m_shader && m_shader->HasProperty(id);
}

int32_t Material::renderQueue() const
{
    if (m_renderQueue != kQueueOfShader) {
        return m_renderQueue;
    }
    return m_shader ? m_shader->source().queue : RenderQueue::kTransparent;
}

std::string_view Material::GetTag(std::string_view tag) const
{
    // Without a shader the second round searches m_tags again, which finds nothing new. The
    // returned view points into the stored string and lasts only as long as that does.
    for (const auto* tags : {&m_tags, m_shader ? &m_shader->source().tags : &m_tags}) {
        if (const auto found = tags->find(tag); found != tags->end()) {
            return found->second;
        }
    }
    return {};
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value)
{
    if (value.empty()) {
        // Erasing, rather than storing an empty string, lets the shader's own tag show through
        // again.
        m_tags.erase(std::string(tag));
    } else {
        m_tags[std::string(tag)] = value;
    }
}

RenderState Material::renderState() const
{
    // Without a shader the defaults of RenderState hold: blended by alpha, no depth writes, no
    // culling.
    if (!m_shader) {
        return {};
    }
    const ShaderSource& source = m_shader->source();
    return {.source = MaterialResolve(source.blendSource, *this, BlendFactor::OneMinusSourceAlpha),
            .destination = MaterialResolve(source.blendDestination, *this, BlendFactor::OneMinusSourceAlpha),
            .depthTest = MaterialResolve(source.depthTest, *this, DepthTest::Always),
            .depthWrite = MaterialResolve(source.depthWrite, *this, true),
            .cull = MaterialResolve(source.cull, *this, CullMode::Back)};
}

// Bit i stands for the shader's keyword i: with A, B and C listed and A and C on, the result is 1
// + 4 = 5. The shader must be set, and the result has room for 32 keywords.
uint32_t Material::keywordBits() const
{
    uint32_t bits = 0;
    const std::vector<std::string>& listed = m_shader->source().keywords;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (IsKeywordEnabled(listed[i]) || ShaderGlobals::Get().IsKeywordEnabled(listed[i])) {
            bits |= 1U << i;
        }
    }
    return bits;
}

} // namespace Engine
