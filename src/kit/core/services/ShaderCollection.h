#pragma once

#include "engine/core/types/Enum.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderVariantCollection.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace OrvenKit {

enum class GraphicsTier : int32_t { Tier1, Tier2, Tier3 };
ENGINE_ENUM(GraphicsTier, Tier1, Tier2, Tier3);

/// How much it matters that a shader is warmed up at the start.
enum class ShaderPriority : int32_t { Low, Normal, High, Default = Low };
ENGINE_ENUM(ShaderPriority, Low, Normal, High);

struct ShaderItem {
    ENGINE_STRUCT(ShaderItem);
    using Priority = ShaderPriority;

    bool operator==(const ShaderItem&) const = default;

    std::string name;
    Ref<Shader> shader;
    Ref<ShaderVariantCollection> variants;
    Priority priority = Priority::Default;
};

/// The game's shaders, as the template at `AssetPath` lists them.
class ShaderCollection final : public BehaviourSingleton<ShaderCollection> {
    ENGINE_TYPE(ShaderCollection, BehaviourSingleton<ShaderCollection>);

public:
    static constexpr std::string_view AssetPath = "Assets/Resources/Shaders/ShaderCollection.prefab";

    /// In the collection, then through the engine. To ask before the collection exists is an error.
    static Ref<Shader> Find(std::string_view name);
    /// By the shader's own name, not the item's.
    Ref<Shader> FindShader(std::string_view name, bool fallback = true);

    GraphicsTier graphicsTier() const { return m_graphicsTier; }
    /// Highest priority first, then by name.
    std::span<const ShaderItem> shaders() const { return m_shaders; }
    int32_t totalCount() const { return static_cast<int32_t>(m_shaders.size()); }
    int32_t loadedCount() { return static_cast<int32_t>(shadersByName().size()); }
    bool hasShader() const;

    /// Lists the items in the log, in debug mode.
    void Dump() const;

    void OnFieldsLoaded() override;

private:
    using ShadersByName = std::map<std::string, Ref<Shader>, std::less<>>;

    void OnInitialize() override;
    void OnUninitialize() override;
    const ShadersByName& shadersByName();

    GraphicsTier m_graphicsTier = GraphicsTier::Tier1;
    std::optional<ShadersByName> m_shaderLut;
    std::vector<ShaderItem> m_shaders;
    /// Listed only so that they load with the collection.
    std::vector<Ref<Shader>> m_volatileShaders;
};

} // namespace OrvenKit
