#pragma once

#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/gfx/matfx/BaseMaterialFSM.h"

#include <memory>

namespace OrvenKit {
class ModelInfoCache;
}

namespace OrvenKit::Gfx::MatFX {

/// Gives a model its material machine: units get or add it on their body, call `Check` so that the machine exists
/// before the first hit, and then blink through `fsm()`. It ticks the machine every frame and destroys it with itself,
/// which gives the model its source materials back.
class MaterialFSMProxy final : public CachedBehaviour {
    ENGINE_TYPE(MaterialFSMProxy, CachedBehaviour);

public:
    /// The machine of a proxy: its caches are the model's, or the one on its own object.
    class FSM final : public BaseMaterialFSM {
    public:
        FSM(Ref<ModelInfoCache> host, Ref<Transform> owner) : m_host(host), m_owner(owner) {}

        void Refresh() override;

    protected:
        bool OnInit(const std::any& param) override;

    private:
        void CollectOwnerCache();

        Ref<ModelInfoCache> m_host;
        Ref<Transform> m_owner;
    };

    /// Makes every materials cache that the kit asks for a `MaterialsCache`, or the cache type named.
    static void InstallCacheHook();

    /// Builds the machine, once.
    void Check();
    /// Collects the caches again, and applies the switches and stored values to them.
    void Reflesh();
    /// Null until `Check`.
    BaseMaterialFSM* fsm() const { return m_fsm.get(); }
    Ref<ModelInfoCache> host() const { return m_host; }

protected:
    void OnAwake() override;
    void OnFinish() override;
    void OnFrame() override;

private:
    Ref<ModelInfoCache> m_host;
    std::unique_ptr<FSM> m_fsm;
};

} // namespace OrvenKit::Gfx::MatFX
