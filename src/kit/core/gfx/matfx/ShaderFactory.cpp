/*
 * Works out shader variant names, moves materials from one variant to another, and writes colours,
 * values and keywords to the copies in a materials cache. A variant change reads the current name
 * and `_Status` into a ShaderUsageInfo, alters one part, builds the new name, looks the shader up,
 * and lets OnChangeShader set the shader and the matching render state. Parsing and building names
 * mirror each other, so a change to the name format has to be made in both. The cache writers call
 * allRenderers, which in MaterialsCache makes the copies first, so that shared materials stay
 * untouched.
 */
#include "kit/core/gfx/matfx/ShaderFactory.h"

#include "engine/core/Text.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/RenderState.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/textures/Texture.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/services/ShaderCache.h"

#include <fmt/format.h>

#include <stdexcept>

namespace OrvenKit::Gfx::MatFX::ShaderFactory {

namespace {

constexpr int32_t kZTestLessOrEqual = 4;

// An index outside the table gives an empty name instead of reading past the end.
template <size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : std::string_view{};
}

void SetKeyword(Material& material, std::string_view keyword, bool on)
{
    material.SetKeyword(keyword, on);
}

void SetIntIfPresent(Material& material, PropertyId id, int32_t value)
{
    if (material.HasProperty(id)) {
        material.SetInt(id, value);
    }
}

struct ModeState {
    std::string_view renderType;
    int32_t src, dst, zWrite;
    bool alphaTest, alphaBlend;
    int32_t queue;
};

// Indexed by the material's `_Mode`, so the rows must keep the order of RenderingMode. The queues
// carry RenderQueueOffset: the cutout row, for example, comes to 2450 + 20 = 2470.
constexpr std::array<ModeState, 5> kModeStates{{
    {"Opaque", 1, 0, 1, false, false, RenderQueue::kOpaque + RenderQueueOffset},
    {"TransparentCutout", 1, 0, 1, true, false, 2450 + RenderQueueOffset},
    {"Transparent", 5, 10, 0, false, true, RenderQueue::kTransparent + RenderQueueOffset},
    {"Transparent", 5, 1, 0, false, false, RenderQueue::kTransparent + RenderQueueOffset},
    {"Transparent", 4, 1, 0, false, false, RenderQueue::kTransparent + RenderQueueOffset},
}};

/// For the fade states: blend source and destination, and whether alpha testing stays on, by mode.
struct FadeState {
    int32_t src, dst;
    bool alphaTest;
};

// Also indexed by `_Mode`. Only the first two rows differ in blending from kModeStates: an opaque
// material goes from 1, 0 to 5, 10 so that its alpha can show. The other three blend already and
// keep their factors.
constexpr std::array<FadeState, 5> kFadeStates{
    {{5, 10, false}, {5, 10, true}, {5, 10, false}, {5, 1, false}, {4, 1, false}}};

enum class Part { Group, Technique, State };

// Replaces one part of the variant and keeps the rest. It returns false before touching the
// material when the name can't be parsed, the part already has that value, or no shader has the
// new name.
bool ChangePart(const Ref<Material>& material, Part part, std::string_view value)
{
    if (!material) {
        return false;
    }
    const ShaderUsageInfo old = GetUsageInfo(*material);
    if (!old.mode) {
        return false;
    }
    ShaderUsageInfo next = old;
    switch (part) {
    case Part::Group:
        if (value == old.group.value_or("")) {
            return false;
        }
        next.group = std::string(value);
        break;
    case Part::Technique:
        if (value == old.technique.value_or("")) {
            return false;
        }
        next.technique = std::string(value);
        break;
    case Part::State:
        // States are compared rather than shader names. FadeIn to FadeOut leads to the same "fade"
        // shader, yet it must go through so that `_Status` records the new state. An unknown name
        // counts as `None`.
        next.state = StringToStateId(value);
        if (next.state == old.state) {
            return false;
        }
        break;
    }
    const std::string name = ShaderUsageInfo::MakeFullName(next.path.value_or(""), next.mode.value_or(""), next.state,
                                                           next.group.value_or(""), next.technique.value_or(""));
    const Ref<Shader> shader = name.empty() ? nullptr : ShaderCache::Find(name);
    if (!shader) {
        return false;
    }
    // An unsupported group variant is turned down here, while the material still has its old
    // shader.
    if (part == Part::Group && !shader->IsSupported()) {
        return false;
    }
    next.OnChangeShader(*material, old, shader);
    if (part == Part::Group && material->HasProperty(ids()._XrayTex)) {
        // Nothing in the game provides an x-ray texture yet, so the property is cleared either way.
        material->SetTexture(ids()._XrayTex, nullptr);
    }
    return true;
}

/// Calls `commit` with each material pair of the cache's live renderers whose copy has the property, and counts the
/// pairs it took; `commit` declines a pair by returning false.
int32_t CommitToCopiesWith(BaseMaterialsCache* cache, PropertyId id, auto&& commit)
{
    if (cache == nullptr) {
        return 0;
    }
    int32_t count = 0;
    // With MaterialsCache this call makes the copies if there are none, so even a write that
    // matches no property leaves the cache dirty.
    for (const BaseMaterialsCache::RendererInfo& record : cache->allRenderers()) {
        if (!record.renderer) {
            continue;
        }
        for (const BaseMaterialsCache::MaterialPair& pair : record.materials) {
            if (pair._2 && pair._2->HasProperty(id) && commit(pair)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

const Properties& ids()
{
    // Filled by position, so the names must follow the declaration order of Properties exactly; a
    // swapped pair would still compile and write to the wrong property. The ids are looked up on
    // the first call.
    static const Properties properties{PropertyIdOf("_Main_FX"),        PropertyIdOf("_Addon_FX"),
                                       PropertyIdOf("_VertexSkinning"), PropertyIdOf("_MainTex"),
                                       PropertyIdOf("_XrayTex"),        PropertyIdOf("_Color"),
                                       PropertyIdOf("_RimColor"),       PropertyIdOf("_TintColor"),
                                       PropertyIdOf("_Alpha"),          PropertyIdOf("_DissolveTimeline"),
                                       PropertyIdOf("_FluxayColor1"),   PropertyIdOf("_FluxayColor2"),
                                       PropertyIdOf("_FluxaySpeed"),    PropertyIdOf("_FluxayTex"),
                                       PropertyIdOf("_FluxayMaskTex"),  PropertyIdOf("_Mode"),
                                       PropertyIdOf("_Status"),         PropertyIdOf("_Dissolvable"),
                                       PropertyIdOf("_SrcBlend"),       PropertyIdOf("_DstBlend"),
                                       PropertyIdOf("_ZWrite"),         PropertyIdOf("_ZTest")};
    return properties;
}

std::string_view ShaderGroupToName(Group group)
{
    return Entry(ShaderGroupNames, static_cast<int32_t>(group));
}

std::string_view ShaderTechniqueToName(Technique technique)
{
    return Entry(ShaderTechniqueNames, static_cast<int32_t>(technique));
}

std::string_view ShaderStateIdToName(StateId id)
{
    return id < StateId::_Count ? StateIdNames[static_cast<size_t>(id)] : std::string_view{};
}

StateId StringToStateId(std::string_view name)
{
    for (size_t i = 0; i < StateIdNames.size(); ++i) {
        if (Text::EqualsIgnoreCase(StateIdNames[i], name)) {
            return static_cast<StateId>(i);
        }
    }
    return StateId::None;
}

std::string ShaderUsageInfo::MakeFullName(std::string_view path, std::string_view mode, StateId state,
                                          std::string_view group, std::string_view technique)
{
    if (path.empty() || mode.empty()) {
        return {};
    }
    // Several states share a suffix: both fades give "fade", while None, Normal and Dissolving
    // give nothing. Dissolving therefore runs on the same shader as the plain state and is told
    // apart by a keyword.
    const std::string_view suffix =
        state < StateId::_Count && static_cast<size_t>(state) < StateIdToShaderSuffixs.size()
            ? StateIdToShaderSuffixs[static_cast<size_t>(state)]
            : std::string_view{};
    std::string name;
    // The prefix depends on the visible parts, not on the state itself. Path P, mode M and group
    // "xray" in the Normal state give "Hidden/P/xray^M"; the same without the group gives "P/M",
    // even while dissolving.
    if (!suffix.empty() || !group.empty() || !technique.empty()) {
        name += HiddenShader_Prefix;
    }
    name += path;
    name += '/';
    if (!group.empty()) {
        name += group;
        name += '^';
    }
    if (!technique.empty()) {
        name += technique;
        name += '#';
    }
    name += mode;
    if (!suffix.empty()) {
        name += '_';
        name += suffix;
    }
    return name;
}

void ShaderUsageInfo::EnableDissolvable(Material& material, bool enable)
{
    // The integer is written only where the material has it, but the keyword is switched in either
    // case.
    SetIntIfPresent(material, ids()._Dissolvable, enable ? 1 : 0);
    SetKeyword(material, "_DISSOLVABLE_ON", enable);
}

void ShaderUsageInfo::ResetShadowCasterTag(Material& material)
{
    // The tag follows the keyword as it stands now, so code that switches `_VERTEX_SKINNING` has
    // to call this afterwards.
    material.SetOverrideTag("ShadowCaster", material.IsKeywordEnabled("_VERTEX_SKINNING") ? "Yes-Skinning" : "Yes");
}

void ShaderUsageInfo::OnChangeShader(Material& material, const ShaderUsageInfo& old, Ref<Shader> newShader) const
{
    // Path and mode are not compared: a change in those alone would end here without setting the
    // shader.
    if (state == old.state && group == old.group && technique == old.technique) {
        return;
    }
    const Properties& p = ids();
    // The mode is read before the shader is replaced and picks the row in the tables below.
    const int32_t mode = material.GetInt(p._Mode);
    material.SetInt(p._Status, static_cast<int32_t>(state));
    material.SetShader(newShader);
    if (state > StateId::Dissolving) {
        return;
    }
    // These three states take their blending, depth writing, queue and keywords from the
    // material's own mode, which also undoes what a fade set. Only the dissolve switch differs
    // between them.
    if (state == StateId::None || state == StateId::Normal || state == StateId::Dissolving) {
        EnableDissolvable(material, state == StateId::Dissolving);
        material.SetInt(p._ZTest, kZTestLessOrEqual);
        // With a mode outside the table, the shader, `_Status`, dissolve switch and depth test
        // have already changed, while blending and queue stay as they were.
        if (mode < 0 || mode >= static_cast<int32_t>(kModeStates.size())) {
            return;
        }
        const ModeState& m = kModeStates[static_cast<size_t>(mode)];
        material.SetOverrideTag("RenderType", m.renderType);
        material.SetInt(p._SrcBlend, m.src);
        material.SetInt(p._DstBlend, m.dst);
        material.SetInt(p._ZWrite, m.zWrite);
        SetKeyword(material, "_ALPHATEST_ON", m.alphaTest);
        SetKeyword(material, "_ALPHABLEND_ON", m.alphaBlend);
        material.SetRenderQueue(m.queue);
        return;
    }
    // Only the two fades get this far. Whatever the mode, the material is drawn as transparent.
    // For mode 1 that means blending 5, 10 with the alpha test still on, so cut-out holes stay
    // open during the fade.
    EnableDissolvable(material, false);
    material.SetOverrideTag("RenderType", "Transparent");
    // A half-clear surface that wrote depth would hide things drawn behind it later.
    material.SetInt(p._ZWrite, 0);
    SetKeyword(material, "_ALPHABLEND_ON", true);
    // No RenderQueueOffset here, so a material of modes 2 to 4 moves 20 places forward in the
    // queue while it fades.
    material.SetRenderQueue(RenderQueue::kTransparent);
    material.SetInt(p._ZTest, kZTestLessOrEqual);
    if (mode < 0 || mode >= static_cast<int32_t>(kFadeStates.size())) {
        return;
    }
    const FadeState& f = kFadeStates[static_cast<size_t>(mode)];
    SetKeyword(material, "_ALPHATEST_ON", f.alphaTest);
    material.SetInt(p._SrcBlend, f.src);
    material.SetInt(p._DstBlend, f.dst);
}

std::string ShaderUsageInfo::ToString() const
{
    const auto orNone = [](const std::optional<std::string>& text) {
        return text && !text->empty() ? *text : std::string("none");
    };
    return fmt::format("group = {0}, technique = {1}, mode = {2}, status = {3}", orNone(group), orNone(technique),
                       orNone(mode), Text::ToLower(ShaderStateIdToName(state)));
}

ShaderUsageInfo GetUsageInfo(const Material& material)
{
    ShaderUsageInfo info = _GetUsageInfo(material.shader());
    // The name can't tell FadeIn from FadeOut, or Normal from Dissolving, so the state is kept in
    // `_Status`, which OnChangeShader writes.
    info.state = static_cast<StateId>(material.GetInt(ids()._Status));
    return info;
}

// Takes a name apart in the reverse order of MakeFullName. "Hidden/P/xray^skinning#M_fade" loses
// its prefix, splits at the last slash into "P" and "xray^skinning#M_fade", gives up "xray" at the
// caret, is cut at the underscore to "skinning#M", and ends as technique "skinning" and mode "M".
ShaderUsageInfo _GetUsageInfo(Ref<Shader> shader)
{
    ShaderUsageInfo info;
    if (!shader) {
        return info;
    }
    // Parsing is cheap beside the lookup of the variant, so nothing is cached.
    std::string_view name = shader->name();
    if (name.starts_with(HiddenShader_Prefix)) {
        name.remove_prefix(HiddenShader_Prefix.size());
    }
    info.shader = shader;
    const size_t slash = name.rfind('/');
    // Without a slash, the mode stays unset, and ChangePart takes that as a shader outside the
    // family.
    if (slash == std::string_view::npos) {
        return info;
    }
    info.path = std::string(name.substr(0, slash));
    std::string_view rest = name.substr(slash + 1);
    if (const size_t caret = rest.find('^'); caret != std::string_view::npos) {
        info.group = std::string(rest.substr(0, caret));
        rest.remove_prefix(caret + 1);
    } else {
        // Empty rather than unset: the name was parsed and has no group.
        info.group = std::string();
    }
    // The cut is at the first underscore after the group, so neither a technique nor a mode may
    // contain one.
    std::string_view mode = rest.substr(0, rest.find('_'));
    if (const size_t hash = mode.find('#'); hash != std::string_view::npos) {
        info.technique = std::string(mode.substr(0, hash));
        mode.remove_prefix(hash + 1);
    } else {
        info.technique = std::string();
    }
    info.mode = std::string(mode);
    return info;
}

bool _ChangeShaderGroup(Ref<Material> material, std::string_view group)
{
    return ChangePart(material, Part::Group, group);
}

bool _ChangeShaderTechnique(Ref<Material> material, std::string_view technique)
{
    return ChangePart(material, Part::Technique, technique);
}

bool _ChangeShaderState(Ref<Material> material, std::string_view state)
{
    return ChangePart(material, Part::State, state);
}

Color CombineColor(Color a, Color b, ColorModifyType op, ColorFieldMask mask)
{
    // Sums are not clamped: 0.8 + 0.5 gives 1.3.
    const auto combine = [op](float x, float y) {
        switch (op) {
        case ColorModifyType::Modulate:
            return x * y;
        case ColorModifyType::Add:
            return x + y;
        default:
            return y;
        }
    };
    const auto bits = static_cast<int32_t>(mask);
    const auto channel = [&](int32_t bit, float x, float y) { return (bits & bit) != 0 ? combine(x, y) : x; };
    // The mask has one bit per channel: 1 red, 2 green, 4 blue, 8 alpha. A mask of 7 changes the
    // colour and keeps the alpha of `a`.
    return {channel(1, a.r, b.r), channel(2, a.g, b.g), channel(4, a.b, b.b), channel(8, a.a, b.a)};
}

Color _GetModifiedColor(const Material* source, const Material& instance, PropertyId id, Color value,
                        ColorFieldMask mask, ColorModifyType type, std::optional<Color> tint,
                        ColorSourceType sourceType)
{
    // A replacement ignores where it starts: the value is the colour.
    Color base = Color::White();
    if (type == ColorModifyType::Modulate || type == ColorModifyType::Add) {
        // Starting from the current colour makes repeated calls add up: modulating 1.0 by 0.5
        // twice leaves 0.25. Starting from the original gives 0.5 each time, because the source
        // material is read afresh.
        if (sourceType == ColorSourceType::Current) {
            base = instance.GetColor(id);
        } else if (sourceType == ColorSourceType::Original && source != nullptr) {
            base = source->HasProperty(id) ? source->GetColor(id) : Color::Clear();
        }
    }
    // The tint scales the starting colour, not the value. A base of 0.8 with tint 0.5 and an added
    // 0.2 gives 0.4 + 0.2 = 0.6.
    if (tint) {
        base *= *tint;
    }
    return CombineColor(base, value, type, mask);
}

int32_t CommitPropsToShaders(BaseMaterialsCache* cache, PropertyId id, Color value, ColorFieldMask mask,
                             ColorModifyType type, std::optional<Color> tint, ColorSourceType sourceType)
{
    return CommitToCopiesWith(cache, id, [&](const BaseMaterialsCache::MaterialPair& pair) {
        // A copy without a source is skipped and not counted, whatever the source type asks for.
        if (!pair._1) {
            return false;
        }
        pair._2->SetColor(id, _GetModifiedColor(pair._1.get(), *pair._2, id, value, mask, type, tint, sourceType));
        return true;
    });
}

int32_t CommitPropsToShaders(BaseMaterialsCache* cache, PropertyId id, const PropertyValue& value)
{
    return CommitToCopiesWith(cache, id, [&](const BaseMaterialsCache::MaterialPair& pair) {
        pair._2->Set(id, value);
        return true;
    });
}

void EnableKeyword(Material& material, std::string_view keyword, std::span<const std::string_view> options, bool value)
{
    for (const std::string_view option : options) {
        if (!option.empty()) {
            // At most one distinct option ends up on. If `keyword` is not in the list, they all go
            // off.
            material.SetKeyword(option, value && option == keyword);
        }
    }
}

// Swaps between the two fluxay entries to suit the material: with ShaderKeyword_AddonFX, index 1
// becomes 2 on a material with a mask texture, 2 becomes 1 on one without, and 0 stays 0.
int32_t AddonFXKeywordModifier(const Material& material, int32_t index, std::span<const std::string_view> keywords)
{
    const PropertyId mask = ids()._FluxayMaskTex;
    const bool masked = material.HasProperty(mask) && material.GetTexture(mask);
    const auto indexOf = [&](std::string_view keyword) {
        const auto found = std::ranges::find(keywords, keyword);
        // A list that lacks the counterpart keeps the index it was given.
        return found == keywords.end() ? index : static_cast<int32_t>(found - keywords.begin());
    };
    const bool inRange = index >= 0 && static_cast<size_t>(index) < keywords.size();
    const std::string_view at = inRange ? keywords[static_cast<size_t>(index)] : std::string_view{};
    if (masked && at == "_ADDON_FX_FLUXAY") {
        return indexOf("_ADDON_FX_FLUXAYMASKED");
    }
    if (!masked && at == "_ADDON_FX_FLUXAYMASKED") {
        return indexOf("_ADDON_FX_FLUXAY");
    }
    // An index out of range is also passed through, and SetMaterialsKeyword then throws on it.
    return index;
}

int32_t SetMaterialsKeyword(BaseMaterialsCache* cache, PropertyId id, Ternary value, int32_t index,
                            std::span<const std::string_view> keywords, KeywordModifier modifier)
{
    if (cache == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (const BaseMaterialsCache::RendererInfo& record : cache->allRenderers()) {
        for (const BaseMaterialsCache::MaterialPair& pair : record.materials) {
            if (!pair._2) {
                continue;
            }
            Material& material = *pair._2;
            // The modifier is asked per material, so one call can choose different keywords within
            // the same model. The range check comes after it, because its answer is the index that
            // gets used.
            const int32_t chosen = modifier != nullptr ? modifier(material, index, keywords) : index;
            if (chosen < 0 || static_cast<size_t>(chosen) >= keywords.size()) {
                // Materials visited before the throw keep their new settings.
                throw std::out_of_range("no keyword at that index");
            }
            const std::string_view keyword = keywords[static_cast<size_t>(chosen)];
            material.SetInt(id, chosen);
            if (value == Ternary::No) {
                EnableKeyword(material, keyword, keywords, false);
            } else if (value == Ternary::Yes) {
                EnableKeyword(material, keyword, keywords, true);
            } else if (pair._1) {
                // For the remaining value the source decides: the chosen keyword is on only if the
                // source has it on, and the source's integer replaces the index written above. A
                // copy without a source keeps its keywords and the new index.
                EnableKeyword(material, keyword, keywords, pair._1->IsKeywordEnabled(keyword));
                material.SetInt(id, pair._1->GetInt(id));
            }
            ++count;
        }
    }
    return count;
}

} // namespace OrvenKit::Gfx::MatFX::ShaderFactory
