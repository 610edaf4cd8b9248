/*
 * Moves baked lighting from a scene component to the renderers and the shared light-map list.
 * OnCreate runs Load, which has two stages: renderers first get their index and placement, then
 * the maps are gathered in a local list and installed together or not at all. The stages meet in
 * the index, since a renderer's lightmapIndex counts into the list that the second stage installs.
 */
#include "objects/lighting/LightmapSavedData.h"

#include "engine/core/types/Register.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Texture.h"
#include "kit/base/logging/LogFile.h"

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(LightmapSavedData::RendererInfo)
{
    type.Field("renderer", &LightmapSavedData::RendererInfo::renderer).Optional();
    type.Field("lightmapIndex", &LightmapSavedData::RendererInfo::lightmapIndex);
    type.Field("lightmapOffsetScale", &LightmapSavedData::RendererInfo::lightmapOffsetScale);
    type.Field("additionalVertexStreams", &LightmapSavedData::RendererInfo::additionalVertexStreams).Optional();
}

ENGINE_REGISTER(LightmapSavedData)
{
    type.Field("m_RendererInfo", &LightmapSavedData::m_RendererInfo).Optional();
    type.Field("m_Lightmaps", &LightmapSavedData::m_Lightmaps).Optional();
    type.Field("m_ShadowMasks", &LightmapSavedData::m_ShadowMasks).Optional();
    type.Field("m_LightmapDirs", &LightmapSavedData::m_LightmapDirs).Optional();
    type.Field("valid", &LightmapSavedData::valid).Optional();
    type.Method("Load", &LightmapSavedData::Load);
}

namespace {

/// The texture at `index`, when the list reaches that far.
std::optional<Ref<Texture>> Slot(const std::vector<Ref<Texture>>& list, size_t index)
{
    // No value means the list is too short, which Load accepts; a value that is null means a
    // listed texture is missing, which makes Load give up. With three light maps and two masks,
    // index 2 simply gets no mask.
    return index < list.size() ? std::optional(list[index]) : std::nullopt;
}

} // namespace

void LightmapSavedData::OnCreate()
{
    Load();
    // Applied once: a later Load finds nothing to apply.
    m_RendererInfo.clear();
    m_Lightmaps.clear();
}

void LightmapSavedData::Load()
{
    // Runs before the test of `valid`, so renderers are placed even when no maps get installed.
    for (const RendererInfo& info : m_RendererInfo) {
        const Ref<Renderer> renderer = info.renderer;
        if (!renderer || renderer->isPartOfStaticBatch()) {
            continue;
        }
        renderer->lightmapIndex = info.lightmapIndex;
        // A scale of (0.5, 0.5) with offset (0.25, 0) takes the light-map coordinate (1, 1) to
        // (0.75, 0.5).
        renderer->lightmapScaleOffset = info.lightmapOffsetScale;
        if (info.additionalVertexStreams) {
            if (const Ref<MeshRenderer> mesh = renderer.As<MeshRenderer>()) {
                mesh->SetAdditionalVertexStreams(info.additionalVertexStreams);
            }
        }
    }
    if (!valid) {
        return;
    }
    std::vector<LightmapData> lightmaps;
    lightmaps.reserve(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        LightmapData slot{.lightmapColor = m_Lightmaps[i]};
        const std::optional<Ref<Texture>> mask = Slot(m_ShadowMasks, i);
        const std::optional<Ref<Texture>> direction = Slot(m_LightmapDirs, i);
        // A map that is listed but missing leaves the scene's light maps as they were.
        if (!slot.lightmapColor || (mask && !*mask) || (direction && !*direction)) {
            return;
        }
        slot.shadowMask = mask.value_or(nullptr);
        slot.lightmapDir = direction.value_or(nullptr);
        // Position in this list is what lightmapIndex refers to, so an entry can't be skipped:
        // without entry 1 of three, index 2 would point past the end.
        lightmaps.push_back(slot);
    }
    LightmapSettings::Get().lightmaps = std::move(lightmaps);
}

void LightmapSavedData::Save()
{
    OrvenKit::ULogFile::sharedInstance().LogError("SaveLightmap only for editor script!");
}

} // namespace GOUtility
