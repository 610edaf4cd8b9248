/*
 * Moves a model's authored data into its runtime cache, and writes a skinned mesh's information
 * out as a table entry or as bytes. What happens on waking is not fixed here: each class's
 * initHook gives a reference to a stored hook that can be assigned. CopyTo overwrites the cache's
 * fields, turns renderers and colliders into records, and ends with InitSerializeFields.
 */
#include "kit/core/presentation/ModelInfoData.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/Authoring2D.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/data/FastBinaryStreams.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <sstream>

namespace OrvenKit {

ENGINE_REGISTER(ModelInfoData)
{
    type.Field("m_isPlaceholder", &ModelInfoData::m_isPlaceholder).Optional();
    type.Field("m_defaultVFXLOD", &ModelInfoData::m_defaultVFXLOD).Optional();
    type.Field("m_modelHeight", &ModelInfoData::m_modelHeight).Optional();
    type.Field("m_transform", &ModelInfoData::m_transform).Optional();
    type.Field("m_mainRenderers", &ModelInfoData::m_mainRenderers).Optional();
    type.Field("m_otherRenderers", &ModelInfoData::m_otherRenderers).Optional();
    type.Field("m_subSlots", &ModelInfoData::m_subSlots).Optional();
    type.Field("m_complexRenderPassCount", &ModelInfoData::m_complexRenderPassCount).Optional();
    type.Field("m_outlineRenderPassCount", &ModelInfoData::m_outlineRenderPassCount).Optional();
}

namespace {

// Service is told only a type, so two hooks that are both an InitHook need a wrapper struct each
// to stay apart.
struct ModelInfoDataDataHook {
    BaseBehaviourBinder::InitHook init;
};

struct SkinnedMeshHook {
    BaseBehaviourBinder::InitHook init;
};

// Record i belongs to renderer i: null entries go to Init too rather than being dropped, so the
// counts stay equal.
std::vector<Gfx::RendererInfo> RecordsOf(const std::vector<Ref<Renderer>>& renderers)
{
    std::vector<Gfx::RendererInfo> records(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        records[i].Init(renderers[i]);
    }
    return records;
}

} // namespace

BaseBehaviourBinder::InitHook& ModelInfoData::initHook()
{
    return Service<ModelInfoDataDataHook>().init;
}

void ModelInfoData::CopyTo(ModelInfoCache& cache) const
{
    cache.m_isPlaceholder = m_isPlaceholder;
    cache.m_classOverride = m_classOverride;
    cache.m_defaultVFXLOD = m_defaultVFXLOD;
    cache.m_modelHeight = m_modelHeight;
    cache.m_animation = m_animation;
    cache.m_animator = m_animator;
    cache.m_mainRenderers = RecordsOf(m_mainRenderers);
    cache.m_otherRenderers = RecordsOf(m_otherRenderers);
    cache.m_skinnedMeshInfos = m_skinnedMeshInfos;
    cache.m_particleSystems = m_particleSystems;
    cache.m_particleSystemsInfo = m_particleSystemsInfo;
    cache.m_trailRenderers = m_trailRenderers;
    cache.m_trailRenderersInfo = m_trailRenderersInfo;
    cache.m_subSlots = m_subSlots;
    // Only the cache's copy is sorted. A null slot counts as an empty name and comes first, so
    // "b", null, "a" becomes null, "a", "b"; slots of equal name keep their authored order.
    std::ranges::stable_sort(cache.m_subSlots, {}, [](const Ref<Transform>& slot) {
        return slot ? slot->sceneObject()->name() : std::string();
    });
    cache.m_allColliders.assign(m_allColliders.size(), {});
    for (size_t i = 0; i < m_allColliders.size(); ++i) {
        cache.m_allColliders[i].Init(m_allColliders[i]);
    }
    cache.m_animVfxInfos = m_animVfxInfos;
    cache.m_clock = m_clock;
    cache.m_timeline = m_timeline;
    cache.m_timelineChildren = m_timelineChildren;
    cache.m_complexRenderPassCount = m_complexRenderPassCount;
    cache.m_outlineRenderPassCount = m_outlineRenderPassCount;
    // Runs once the fields above are set, so the slots are already sorted. Without an authored
    // m_transform, this component's own transform is used.
    cache.InitSerializeFields(m_transform ? m_transform : transform(), m_rotateMask);
}

ENGINE_REGISTER(SkinnedMeshInfoData) {}

BaseBehaviourBinder::InitHook& SkinnedMeshInfoData::initHook()
{
    return Service<SkinnedMeshHook>().init;
}

void SkinnedMeshInfoData::SetSimpleInternalData(const std::any& data)
{
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing.
    const auto* info = std::any_cast<Shared<Gfx::SkinnedMeshInfo>>(&data);
    m_data = info ? *info : nullptr;
}

void SkinnedMeshInfoData::SerializeToTable(DataTableEx& table) const
{
    table.Set(0, m_data);
}

int32_t SkinnedMeshInfoData::SerializeToBin(Bytes& out) const
{
    if (!m_data) {
        return 0;
    }
    try {
        std::ostringstream stream;
        FastBinaryWriter writer(stream);
        m_data->Save(writer);
        // Goes to a buffer first, so a throw from Save leaves the caller's bytes untouched. The
        // result counts only what is added: with 10 bytes there before and 24 written, 34 are held
        // and 24 is returned.
        const std::string written = std::move(stream).str();
        out.insert(out.end(), written.begin(), written.end());
        return static_cast<int32_t>(written.size());
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return 0;
    }
}

} // namespace OrvenKit
