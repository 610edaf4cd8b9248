#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/assets/records/AssetLoadFlag.h"

namespace OrvenKit {
class AssetObject;
}

namespace GOUtility {

/// Loads one asset of the project when its object starts, so that it is at hand when the object needs it. The
/// loaded record is held until the object goes.
class GOU_AssetsLoader final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AssetsLoader, Engine::Behaviour);

public:
    /// Preloads a template or an effect into its pool, where it stays; other references and synchronous requests load
    /// nothing.
    static void Load(const OrvenKit::AssetReferencePath& assetRef, bool async, int32_t assetUsageScopeMask = 0);

    OrvenKit::ID64 asyncID() const { return m_asyncID; }
    const OrvenKit::HandleRef<OrvenKit::AssetObject>& loaded() const { return m_loaded; }

    OrvenKit::AssetReferencePath m_assetReference;
    bool m_persistent = false;
    bool m_async = true;
    OrvenKit::AssetLoadFlag m_assetLoadFlags = OrvenKit::AssetLoadFlag::None;

protected:
    void OnFirstFrame() override;
    void OnTeardown() override;

private:
    void OnLoaded(OrvenKit::HandleRef<OrvenKit::AssetObject> record);

    OrvenKit::ID64 m_asyncID = OrvenKit::ID64::Zero;
    OrvenKit::HandleRef<OrvenKit::AssetObject> m_loaded;
};

} // namespace GOUtility
