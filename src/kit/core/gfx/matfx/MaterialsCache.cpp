/*
 * Moves a model's renderers between their shared materials and private copies, and records which
 * copy belongs to which source. Setup takes the records once, with sources only; Preserve adds the
 * copies and sets m_dirty; Revert and OnFinish go through Restore, which destroys the copies and
 * hands the sources back. While m_dirty is set, Preserve makes no further copies; while it is
 * clear, there is nothing to restore.
 */
#include "kit/core/gfx/matfx/MaterialsCache.h"

#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/presentation/ModelInfoCache.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(MaterialsCache) {}

std::span<const BaseMaterialsCache::RendererInfo> MaterialsCache::allRenderers()
{
    // Before OnAwake no records exist, so the result is empty. The span points into
    // m_rendererInfos, which OnFinish drops.
    Preserve();
    return allReadOnlyRenderers();
}

std::span<const BaseMaterialsCache::RendererInfo> MaterialsCache::allReadOnlyRenderers() const
{
    if (!m_rendererInfos) {
        return {};
    }
    return *m_rendererInfos;
}

std::vector<Ref<Renderer>> MaterialsCache::GetSourceRenderers() const
{
    std::vector<Ref<Renderer>> renderers;
    if (m_modelInfo) {
        for (const Gfx::RendererInfo& info : m_modelInfo->mainRenderers()) {
            renderers.push_back(info.renderer);
        }
        return renderers;
    }
    return sceneObject()->GetComponentsInChildren<Renderer>(Inactive::Include);
}

void MaterialsCache::OnAwake()
{
    m_awaked = true;
    Setup();
}

void MaterialsCache::OnFinish()
{
    // Restoring has to come before the reset below, because the records hold the link from each
    // renderer to its sources.
    if (m_rendererInfos && m_dirty) {
        for (RendererInfo& record : *m_rendererInfos) {
            Restore(record);
            record.materials.clear();
        }
    }
    m_dirty = false;
    m_rendererInfos.reset();
}

void MaterialsCache::Setup()
{
    if (!m_modelInfo) {
        m_modelInfo = sceneObject()->GetComponent<ModelInfoCache>();
    }
    if (m_rendererInfos) {
        return;
    }
    m_rendererInfos.emplace();
    for (const Ref<Renderer>& renderer : GetSourceRenderers()) {
        // A renderer without materials gets no record, so effects that go through the records pass
        // it by.
        if (!renderer || renderer->sharedMaterials().empty()) {
            continue;
        }
        RendererInfo record{.renderer = renderer};
        for (const Ref<Material>& shared : renderer->sharedMaterials()) {
            record.materials.push_back({._1 = shared, ._2 = nullptr});
        }
        m_rendererInfos->push_back(std::move(record));
    }
    m_rendererInfos->shrink_to_fit();
}

void MaterialsCache::Preserve()
{
    if (m_awaked) {
        Setup();
    }
    if (m_dirty || !m_rendererInfos) {
        return;
    }
    Revert();
    for (RendererInfo& record : *m_rendererInfos) {
        if (!record.renderer) {
            continue;
        }
        // The sources are copied out before materials() is called, so the pairs hold the list as
        // it stood before the renderer was asked for its copies.
        const std::vector<Ref<Material>> shared(record.renderer->sharedMaterials().begin(),
                                                record.renderer->sharedMaterials().end());
        const std::span<const Ref<Material>> copies = record.renderer->materials();
        std::vector<MaterialPair> pairs(shared.size());
        for (size_t slot = 0; slot < shared.size(); ++slot) {
            if (shared[slot] && slot < copies.size()) {
                pairs[slot] = {._1 = shared[slot], ._2 = copies[slot]};
            }
        }
        record.materials = std::move(pairs);
        m_dirty = true;
    }
}

void MaterialsCache::Revert()
{
    if (m_awaked) {
        Setup();
    }
    if (m_rendererInfos && m_dirty) {
        for (RendererInfo& record : *m_rendererInfos) {
            Restore(record);
        }
    }
    m_dirty = false;
}

void MaterialsCache::Restore(RendererInfo& record)
{
    if (record.materials.empty()) {
        return;
    }
    std::vector<Ref<Material>> sources;
    for (MaterialPair& pair : record.materials) {
        // This runs before the renderer check below, so copies are destroyed even when their
        // renderer is gone. The comparison spares a shared material that stands in both halves.
        if (pair._2 && pair._1 != pair._2) {
            DestroyNow(pair._2);
        }
        pair._2 = nullptr;
        sources.push_back(pair._1);
    }
    if (!record.renderer) {
        return;
    }
    if (sources.size() > 1) {
        record.renderer->SetSharedMaterials(std::move(sources));
    } else {
        record.renderer->SetSharedMaterial(sources.front());
    }
}

} // namespace OrvenKit::Gfx
