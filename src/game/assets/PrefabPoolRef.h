#pragma once

#include "engine/scene/Component.h"
#include "kit/core/assets/bundles/AssetBundleRef.h"

namespace OrvenKit {

class PrefabPool;
class SpawnPool;

/// Ties an instance to the template pool that it comes from, to show which bundles stand behind it.
class PrefabPoolRef final : public Component {
    ENGINE_TYPE(PrefabPoolRef, Component);

public:
    void Bind(bool force);

    /// An empty one without a pool.
    AssetBundleRef abRef();
    /// Whether that names any bundle.
    bool EnableShowAssetBundleRef();

protected:
    void OnCreate() override { Bind(false); }

private:
    // A template cannot refer to a spawn pool. Without these two, the pool that is making the instance is taken.
    std::string m_prefabName;
    Ref<SpawnPool> m_ownerSpawnPool;

    HandleRef<PrefabPool> m_prefabPool;
    bool m_binded = false;
};

} // namespace OrvenKit
