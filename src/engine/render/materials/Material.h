#pragma once

#include "engine/core/Object.h"
#include "engine/render/materials/KeywordSet.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/RenderState.h"

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Shader;

/// A shader with values for its properties. Clone copies it, and names the copy after it with kCloneSuffix.
class Material final : public Object, public PropertyBlock, public KeywordSet {
    ENGINE_TYPE(Material, Object);

public:
    static constexpr int32_t kQueueOfShader = -1;
    static constexpr std::string_view kCloneSuffix = "(Clone)";

    Material() = default;
    explicit Material(Ref<Shader> shader);

    Ref<Shader> shader() const { return m_shader; }
    /// The values stay; properties that have none yet get the shader's initial ones.
    void SetShader(Ref<Shader> shader);

    /// Whether the shader declares it.
    bool HasProperty(PropertyId id) const;

    Ref<Texture> mainTexture() const { return GetTexture(kMainTextureProperty); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(kMainTextureProperty, texture); }
    Color color() const { return GetColor(kColorProperty); }
    using PropertyBlock::SetColor;
    void SetColor(Color color) { SetColor(kColorProperty, color); }

    int32_t renderQueue() const;
    void SetRenderQueue(int32_t queue) { m_renderQueue = queue; }

    /// The material's own, else the shader's, else empty.
    std::string_view GetTag(std::string_view tag) const;
    /// An empty value removes it.
    void SetOverrideTag(std::string_view tag, std::string_view value);

    /// Takes all but the name and the shader.
    void CopyPropertiesFrom(const Material& other);

    RenderState renderState() const;
    /// Which of the shader's keywords are on, here or globally.
    uint32_t keywordBits() const;

    void OnFieldsLoaded() override;
    void OnClonedFrom(const Object& source) override;

private:
    template <class T>
    using ByName = std::map<std::string, T>;

    // The values as templates see them. `Stored` is their kind in the block.
    template <class T, class Stored>
    ByName<T> Values() const;
    template <class T, class Stored>
    void SetValues(const ByName<T>& values);
    std::string shaderName() const;
    void SetShaderName(const std::string& name);

    Ref<Shader> m_shader;
    int32_t m_renderQueue = kQueueOfShader;
    std::map<std::string, std::string, std::less<>> m_tags;
};

} // namespace Engine
