#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/PropertyId.h"
#include "kit/base/Kit.h"
#include "kit/core/gfx/matfx/MatFXTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class Material;
class Shader;
} // namespace Engine

namespace OrvenKit::Gfx {
class BaseMaterialsCache;
}

namespace OrvenKit::Gfx::MatFX {

/// Switches materials between the variants of one shader family, and writes colours, values and keywords into the
/// instance materials of a materials cache.
///
/// A variant's name is: "Hidden/" when it has a state suffix, a group or a technique; the path and "/"; the group and
/// "^"; the technique and "#"; the mode; "_" and the state suffix. So path P, mode M, group "xray", technique
/// "skinning" and a fade state give "Hidden/P/xray^skinning#M_fade", and the plain variant is "P/M".
namespace ShaderFactory {

/// Read from a material's integer `_Mode`.
enum class RenderingMode : int32_t {
    Opaque = 0,
    AlphaTest = 1,
    Transparent = 2,
    Additive = 3,
    SoftAdditive = 4,
    _Count
};

constexpr std::string_view HiddenShader_Prefix = "Hidden/";
constexpr std::string_view ShaderGroupPrefix_xray = "xray";
constexpr std::string_view ShaderState_FadeIn = "FadeIn";
constexpr std::string_view ShaderState_FadeOut = "FadeOut";
constexpr std::string_view ShaderState_Dissolving = "Dissolving";
constexpr std::string_view ShaderKeyword_Fluxay = "_ADDON_FX_FLUXAY";
constexpr int32_t RenderQueueOffset = 20;

constexpr std::array<std::string_view, 6> StateIdNames{"None", "FadeIn", "FadeOut", "Normal", "Dissolving", "_Count"};
constexpr std::array<std::string_view, 2> ShaderGroupNames{"", "xray"};
constexpr std::array<std::string_view, 2> ShaderTechniqueNames{"", "skinning"};
constexpr std::array<std::string_view, 5> StateIdToShaderSuffixs{"", "fade", "fade", "", ""};
constexpr std::array<std::string_view, 2> ShaderKeyword_VertexSkinning{"", "_VERTEX_SKINNING"};
constexpr std::array<std::string_view, 3> ShaderKeyword_AddonFX{"_ADDON_FX_NONE", "_ADDON_FX_FLUXAY",
                                                                "_ADDON_FX_FLUXAYMASKED"};
constexpr std::array<std::string_view, 3> ShaderKeyword_MainFX{"_MAIN_FX_NONE", "_MAIN_FX_SIDE_LIT",
                                                               "_MAIN_FX_RIM_LIT"};

/// The property ids of the family's shaders.
struct Properties {
    Engine::PropertyId _Main_FX, _Addon_FX, _VertexSkinning, _MainTex, _XrayTex, _Color, _RimColor, _TintColor, _Alpha,
        _DissolveTimeline, _FluxayColor1, _FluxayColor2, _FluxaySpeed, _FluxayTex, _FluxayMaskTex, _Mode, _Status,
        _Dissolvable, _SrcBlend, _DstBlend, _ZWrite, _ZTest;
};
const Properties& ids();

/// What a shader's name says of its variant. The state comes from the material, not the name.
struct ShaderUsageInfo {
    Ref<Engine::Shader> shader;
    std::optional<std::string> path, group, technique, mode;
    StateId state = StateId::None;

    /// Empty when the path or the mode is.
    static std::string MakeFullName(std::string_view path, std::string_view mode, StateId state, std::string_view group,
                                    std::string_view technique);
    /// Sets the render state that the new variant and the material's mode need, then the shader.
    void OnChangeShader(Engine::Material& material, const ShaderUsageInfo& old, Ref<Engine::Shader> shader) const;
    static void EnableDissolvable(Engine::Material& material, bool enable);
    static void ResetShadowCasterTag(Engine::Material& material);
    std::string ToString() const;
};

std::string_view ShaderGroupToName(Group group);
std::string_view ShaderTechniqueToName(Technique technique);
std::string_view ShaderStateIdToName(StateId id);
/// Ignores case; `None` when nothing matches.
StateId StringToStateId(std::string_view name);

ShaderUsageInfo GetUsageInfo(const Engine::Material& material);
ShaderUsageInfo _GetUsageInfo(Ref<Engine::Shader> shader);

/// Each changes one part of the material's variant; false when nothing changed.
bool _ChangeShaderGroup(Ref<Engine::Material> material, std::string_view group);
bool _ChangeShaderTechnique(Ref<Engine::Material> material, std::string_view technique);
bool _ChangeShaderState(Ref<Engine::Material> material, std::string_view state);
using ChangeFunc = bool (*)(Ref<Engine::Material>, std::string_view);

/// Masked channels take a x b, a + b or b; the others keep a.
Engine::Color CombineColor(Engine::Color a, Engine::Color b, ColorModifyType op, ColorFieldMask mask);
Engine::Color _GetModifiedColor(const Engine::Material* source, const Engine::Material& instance, Engine::PropertyId id,
                                Engine::Color value, ColorFieldMask mask, ColorModifyType type,
                                std::optional<Engine::Color> tint, ColorSourceType sourceType);

/// Each returns how many instance materials it set; 0 for a cache without records.
int32_t CommitPropsToShaders(BaseMaterialsCache* cache, Engine::PropertyId id, Engine::Color value, ColorFieldMask mask,
                             ColorModifyType type, std::optional<Engine::Color> tint, ColorSourceType sourceType);
/// Writes a stored value: textures, integers, floats and vectors.
int32_t CommitPropsToShaders(BaseMaterialsCache* cache, Engine::PropertyId id, const Engine::PropertyValue& value);

/// Enables `keyword` among `options` and disables the others, or disables them all. Empty options are left alone.
void EnableKeyword(Engine::Material& material, std::string_view keyword, std::span<const std::string_view> options,
                   bool value);
/// The flowing-light add-on takes its masked variant exactly on materials with a mask texture.
int32_t AddonFXKeywordModifier(const Engine::Material& material, int32_t index,
                               std::span<const std::string_view> keywords);
using KeywordModifier = int32_t (*)(const Engine::Material&, int32_t, std::span<const std::string_view>);
/// Counts every instance material visited.
int32_t SetMaterialsKeyword(BaseMaterialsCache* cache, Engine::PropertyId id, Ternary value, int32_t index,
                            std::span<const std::string_view> keywords, KeywordModifier modifier = nullptr);

} // namespace ShaderFactory
} // namespace OrvenKit::Gfx::MatFX
