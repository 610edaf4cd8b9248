#pragma once

#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/gfx/BaseMaterialsCache.h"

#include <optional>
#include <vector>

namespace OrvenKit {
class ModelInfoCache;
}

namespace OrvenKit::Gfx {

/// Records a model's renderers with their shared materials, and gives each renderer its own copies when effects first
/// need them. Reverting puts the shared materials back and destroys the copies, so an idle model shares its materials.
///
/// The renderers are the model description's own ones when the object has one, else every renderer under it, taken once
/// when the component is created.
class MaterialsCache final : public BaseMaterialsCache, public ISpawnable {
    ENGINE_TYPE(MaterialsCache, BaseMaterialsCache);

public:
    bool dirty() const override { return m_dirty; }
    Ref<ModelInfoCache> modelInfo() const { return m_modelInfo; }

    /// Makes the copies, if they are not there yet.
    std::span<const RendererInfo> allRenderers() override;
    std::span<const RendererInfo> allReadOnlyRenderers() const override;
    void Preserve() override;
    void Revert() override;
    std::vector<Ref<Renderer>> GetSourceRenderers() const override;

    void OnSpawned() {}
    void OnDespawned() override {}

protected:
    void OnAwake() override;
    void OnFinish() override;

private:
    void Setup();
    /// Puts the shared materials back and destroys the copies.
    static void Restore(RendererInfo& record);

    Ref<ModelInfoCache> m_modelInfo;
    std::optional<std::vector<RendererInfo>> m_rendererInfos;
    bool m_dirty = false;
    bool m_awaked = false;
};

} // namespace OrvenKit::Gfx
