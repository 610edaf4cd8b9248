// Which variant the surfaces that receive the shadow map are drawn with: the global keywords, or copies of the
// receivers' materials that carry the keyword themselves.

#include "engine/core/Application.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"

namespace OrvenKit::Gfx {
namespace {

// The id is looked up on the first call and kept for the run, so checking many materials does not
// resolve the property name again each time.
PropertyId ShadowTypeId()
{
    static const PropertyId id = PropertyIdOf("_ShadowType");
    return id;
}

bool IsPlaying()
{
    return Application::profile().isPlaying;
}

} // namespace

/// The copies made during one refresh, by the material they copy.
struct ShadowRenderer::Materials {
    std::vector<std::pair<Ref<Material>, Ref<Material>>> copies;

    // A linear search that gives null for a material not yet met in this refresh, which tells
    // UpdateMaterialInstance that it still has to examine it.
    Ref<Material> Find(const Ref<Material>& source) const
    {
        const auto found = std::ranges::find(copies, source, &std::pair<Ref<Material>, Ref<Material>>::first);
        return found == copies.end() ? nullptr : found->second;
    }

    // The first entry for a source stays, so a source maps to one and the same copy for the whole
    // refresh.
    void Record(const Ref<Material>& source, const Ref<Material>& copy)
    {
        if (!Find(source)) {
            copies.emplace_back(source, copy);
        }
    }
};

void ShadowRenderer::SetGlobalReceiverEnabled(bool value)
{
    // Outside play the switch stays on whatever the caller passes, because
    // RefreshInstancedShadowReceivers makes no copies there and the receivers depend on the global
    // keywords.
    m_globalReceiverEnabled = IsPlaying() ? value : true;
    if ((IsPlaying() && !value) || !enabled()) {
        DisableGlobalShaders();
    }
    RefreshInstancedShadowReceivers(enabled());
    // Refreshing the receivers with the renderer on turns the global keywords off: the switch has the last word.
    RefreshShaderKeywords();
}

void ShadowRenderer::DisableGlobalShaders()
{
    ShaderGlobals::Get().DisableKeyword(Keyword_ProjectorShadow);
    ShaderGlobals::Get().DisableKeyword(Keyword_SimpleShadow);
}

void ShadowRenderer::SetGlobalKeywords() const
{
    // Both keywords are cleared before one is set, so after a change of mode the old variant's
    // keyword does not stay on beside the new one.
    DisableGlobalShaders();
    if (enabled() && m_globalReceiverEnabled) {
        ShaderGlobals::Get().EnableKeyword(m_projectorMode ? Keyword_ProjectorShadow : Keyword_SimpleShadow);
    }
}

void ShadowRenderer::RefreshShaderKeywords()
{
    SetGlobalKeywords();
}

// With the renderer off, both keywords are cleared from whatever material is passed; with it on,
// only materials of the projector shadow type are touched.
void ShadowRenderer::RefreshShaderKeywords(Ref<Material> material)
{
    if (!material) {
        return;
    }
    if (!enabled()) {
        material->DisableKeyword(Keyword_ProjectorShadow);
        material->DisableKeyword(Keyword_SimpleShadow);
    } else if (DoesSupportsProjectorShadow(material)) {
        material->DisableKeyword(m_projectorMode ? Keyword_SimpleShadow : Keyword_ProjectorShadow);
        material->EnableKeyword(m_projectorMode ? Keyword_ProjectorShadow : Keyword_SimpleShadow);
    }
}

bool ShadowRenderer::DoesSupportsProjectorShadow(Ref<Material> material)
{
    // The property is checked before it is read, so a material whose shader lacks it simply counts
    // as unsupported.
    return material && material->HasProperty(ShadowTypeId()) &&
           material->GetFloat(ShadowTypeId()) == ShadowType_Projector;
}

// `on` is the state wanted for the receivers and can differ from enabled(). Past the early return
// the global keywords are left off, which is why DoReset and SetGlobalReceiverEnabled both call
// RefreshShaderKeywords afterwards.
void ShadowRenderer::RefreshInstancedShadowReceivers(bool on)
{
    if (!IsPlaying() && !m_globalReceiverEnabled) {
        m_globalReceiverEnabled = true;
        ULogFile::sharedInstance().LogWarning("Force use GlobalShadowReceiver for shaders.");
    }
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log(
            "RefreshInstancedShadowReceivers( {0} ), globalReceiverEnabled = {1}, enabled = {2}, instancing = {3}", on,
            m_globalReceiverEnabled, enabled(), m_enableMaterialInstancing);
    }
    if (m_globalReceiverEnabled && enabled() && !on) {
        SetGlobalKeywords();
        return;
    }
    DisableGlobalShaders();
    if (!IsPlaying() || !m_enableMaterialInstancing) {
        return;
    }
    const std::vector<Ref<SceneObject>> receivers = Scenes::FindWithTag(ReceiverTag);
    // One table serves the whole pass, so receivers that share a material also share its copy: ten
    // objects with one material get one copy, not ten.
    Materials shadowMats;
    int32_t count = 0;
    for (const Ref<SceneObject>& receiver : receivers) {
        // The engine has no skinned meshes, so the mesh renderers are all there is.
        for (const Ref<MeshRenderer>& renderer : receiver->GetComponentsInChildren<MeshRenderer>()) {
            UpdateMaterialInstance(on, *renderer, shadowMats, count);
        }
    }
    ULogFile::sharedInstance().Log("ShadowReceiver count: {0}, material count: {1}",
                                   static_cast<int32_t>(receivers.size()), count);
}

void ShadowRenderer::UpdateMaterialInstance(bool on, Renderer& renderer, Materials& shadowMats, int32_t& matCount)
{
    // The slots are changed in a list of their own and handed back in one call at the end, and
    // only if at least one was assigned.
    std::vector<Ref<Material>> materials(renderer.sharedMaterials().begin(), renderer.sharedMaterials().end());
    int32_t replaced = 0;
    for (Ref<Material>& slot : materials) {
        const Ref<Material> material = slot;
        if (!material) {
            continue;
        }
        if (const Ref<Material> known = shadowMats.Find(material)) {
            slot = known;
            ++replaced;
            continue;
        }
        if (!material->shader() || !DoesSupportsProjectorShadow(material)) {
            continue;
        }
        const std::string& shaderName = material->shader()->name();
        const bool isReceiverShader = std::ranges::any_of(
            ShaderTags_ShadowReceiver, [&](std::string_view tag) { return shaderName.find(tag) != std::string::npos; });
        if (!isReceiverShader) {
            continue;
        }
        Ref<Material> copy = material;
        // The clone suffix in the name marks a copy from an earlier refresh. It is used again and
        // just has its keywords refreshed; otherwise each refresh would make copies of copies.
        if (material->name().find(Material::kCloneSuffix) == std::string::npos) {
            if (!on) {
                // Switching off needs no new copy. The original is recorded as its own copy, so
                // further slots that hold it take the short path above and skip the shader checks.
                shadowMats.Record(material, material);
                continue;
            }
            copy = Clone(material);
        }
        slot = copy;
        RefreshShaderKeywords(copy);
        shadowMats.Record(material, copy);
        ++replaced;
    }
    if (replaced > 0) {
        matCount += replaced;
        renderer.SetSharedMaterials(std::move(materials));
    }
}

} // namespace OrvenKit::Gfx
